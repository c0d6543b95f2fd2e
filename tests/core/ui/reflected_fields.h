#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace test_support {

/// Sets an authored field of a component by its content name, the way the content loader
/// does, so that tests wire components exactly as a layout file would.
template <typename V>
void SetField(platform::Component& component, const std::string& name, const V& value) {
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().TypeOf(component);
    ASSERT_NE(type, nullptr) << component.TypeName() << " is not registered";
    const platform::FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << type->name << " has no field " << name;
    ASSERT_EQ(field->type, &platform::reflection_detail::Describe<V>())
        << name << " is not of the given type";
    *static_cast<V*>(field->address(type->self(&component))) = value;
}

}  // namespace test_support
