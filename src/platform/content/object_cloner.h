#pragma once

#include "platform/scene/object_template.h"

namespace platform {

class Scene;
class SceneObject;

/// Copies live object trees through the reflection: the copy carries every registered field
/// of the original's components, while everything else starts from the constructor defaults.
/// References that point inside the original tree point at the matching part of the copy;
/// references to outside objects are kept.
class ObjectCloner {
public:
    /// The template that rebuilds `original` (it reads the original when instantiated, so the
    /// original must outlive every instantiation from it).
    static ObjectTemplate Describe(const SceneObject& original);
    /// Instantiates a copy of `original`; see `World::Instantiate` for placement and hooks.
    static SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr,
                              Scene* scene = nullptr);
};

}  // namespace platform
