/*
 * Registers the component under its own name and takes over PointObject's reflected fields, adding
 * none.
 */
#include "core/points/big_stickman_point_object.h"

SIEGEBALL_COMPONENT(Core::Points::BigStickmanPointObject, "BigStickmanPointObject")

namespace Core::Points {

void BigStickmanPointObject::Reflect(platform::TypeBuilder<BigStickmanPointObject>& type) {
    type.Inherit<PointObject>();
}

}  // namespace Core::Points
