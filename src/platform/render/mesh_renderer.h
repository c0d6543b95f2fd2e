#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/render/primitive_mesh.h"
#include "platform/scene/component.h"

namespace platform {

/// Draws one built-in shape at its object's transform in a plain lit colour. Objects with the
/// same shape are drawn together; a colour with alpha below 1 is drawn see-through.
class MeshRenderer : public Component {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& type);
    std::string TypeName() const override { return "MeshRenderer"; }

    PrimitiveMesh Mesh() const { return mesh_; }
    void SetMesh(PrimitiveMesh mesh) { mesh_ = mesh; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool CastShadows() const { return castShadows_; }
    void SetCastShadows(bool cast) { castShadows_ = cast; }
    /// Whether it is drawn at all (the object may stay active).
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    PrimitiveMesh mesh_ = PrimitiveMesh::Box;
    Color color_ = Color::White();
    bool castShadows_ = true;
    bool visible_ = true;
};

}  // namespace platform
