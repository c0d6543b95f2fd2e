/*
 * Creates and destroys body records where Bullet's types are complete, as `unique_ptr` needs.
 */
#include "platform/physics/body_record.h"

#include <btBulletDynamicsCommon.h>

namespace platform {

BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

}  // namespace platform
