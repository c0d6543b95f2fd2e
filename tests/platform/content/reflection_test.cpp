/*
 * Checks that a component's Reflect function yields a type description that can be found by name,
 * lists its fields in registration order, and reaches live data. The macros register the enum, the
 * record and the component, and the test then goes through the registry and the resulting
 * TypeInfo.
 */
#include <gtest/gtest.h>

#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace {

// The values have a gap, so they cannot double as list positions.
enum class Shade { Light = 0, Dark = 3 };
SIEGEBALL_ENUM(Shade, {{"Light", Shade::Light}, {"Dark", Shade::Dark}})

struct Tint {
    float amount = 0.5f;
    static void Reflect(platform::TypeBuilder<Tint>& t) { t.Field("amount", &Tint::amount); }
};
SIEGEBALL_RECORD(Tint, "ReflectionSmokeTint")

class Marker : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Marker>& t) {
        t.Field("speed", &Marker::speed_)
            .Field("shade", &Marker::shade_)
            .Field("tints", &Marker::tints_)
            .Field("target", &Marker::target_);
    }
    float speed_ = 2.0f;
    Shade shade_ = Shade::Light;
    std::vector<Tint> tints_;
    platform::Ref<platform::SceneObject> target_;
};
SIEGEBALL_COMPONENT(Marker, "ReflectionSmokeMarker")

TEST(Reflection, RegisteredTypeDescribesItsFields) {
    const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find("ReflectionSmokeMarker");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->fields.size(), 4u);
    EXPECT_EQ(info->fields[0].type->kind, platform::FieldKind::Float);
    EXPECT_EQ(info->fields[1].type->enumValues->size(), 2u);
    EXPECT_EQ(info->fields[2].type->element->record()->name, "ReflectionSmokeTint");
    EXPECT_EQ(info->fields[3].type->kind, platform::FieldKind::ObjectRef);
    // Writes 7 through the type-erased field address and reads it back through the typed member,
    // showing that both lead to the same storage.
    auto component = info->createComponent();
    *static_cast<float*>(info->fields[0].address(info->self(component.get()))) = 7.0f;
    EXPECT_EQ(static_cast<Marker&>(*component).speed_, 7.0f);
}

}  // namespace
