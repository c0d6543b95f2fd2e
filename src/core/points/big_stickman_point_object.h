#pragma once

#include <string>

#include "core/points/point_object.h"

namespace Core::Points {

/// A point authored as a big stickman; it behaves exactly like any other point.
class BigStickmanPointObject : public PointObject {
public:
    static void Reflect(platform::TypeBuilder<BigStickmanPointObject>& type);
    std::string TypeName() const override { return "BigStickmanPointObject"; }
};

}  // namespace Core::Points
