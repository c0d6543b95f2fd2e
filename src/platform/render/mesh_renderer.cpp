/*
 * Registers the mesh renderer component and its shape enum with reflection, and ties four field
 * names to the members they fill. The quoted names are the keys used in content, so they must stay
 * in step with it.
 */
#include "platform/render/mesh_renderer.h"

namespace platform {

SIEGEBALL_ENUM(PrimitiveMesh, {{"Box", PrimitiveMesh::Box},
                               {"Sphere", PrimitiveMesh::Sphere},
                               {"Capsule", PrimitiveMesh::Capsule},
                               {"Cylinder", PrimitiveMesh::Cylinder},
                               {"Cone", PrimitiveMesh::Cone},
                               {"Plane", PrimitiveMesh::Plane}})
SIEGEBALL_COMPONENT(MeshRenderer, "MeshRenderer")

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh_)
        .Field("color", &MeshRenderer::color_)
        .Field("castShadows", &MeshRenderer::castShadows_)
        .Field("visible", &MeshRenderer::visible_);
}

}  // namespace platform
