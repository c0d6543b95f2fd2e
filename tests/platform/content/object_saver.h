#pragma once

#include "platform/content/document.h"
#include "platform/content/reflection.h"

namespace platform {

class SceneObject;

/// Writes live objects and records as documents, through the same reflection that loads
/// them. Only what differs from construction defaults is written.
class ObjectSaver {
public:
    /// A template of `root` and everything below it. References to objects and components
    /// inside the tree get ids; references outside it are written as null, and components of
    /// unregistered types are left out.
    static Document SaveTemplate(const SceneObject& root);
    /// A data asset holding `record`, a value of the registered record type `type`.
    static Document SaveData(const TypeInfo& type, const void* record);
};

}  // namespace platform
