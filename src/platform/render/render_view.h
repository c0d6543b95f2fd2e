#pragma once

#include "platform/math/mat4.h"
#include "platform/math/vec3.h"

namespace platform {

/// Where one frame is seen from, with everything the passes need to know about the eye.
struct RenderView {
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 position;
    Vec3 forward = Vec3::Forward();
    Vec3 right = Vec3::Right();
    Vec3 up = Vec3::Up();
    float fieldOfView = 60.0f;
    float aspect = 1.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    int width = 0;
    int height = 0;
};

/// What lights the frame.
struct LightSetup {
    /// Unit vector from surfaces towards the sun.
    Vec3 toLight{0.0f, 1.0f, 0.0f};
    Vec3 color{0.0f, 0.0f, 0.0f};  // colour × intensity
    bool shadows = false;
    float shadowStrength = 0.0f;
    float shadowDistance = 60.0f;
    Vec3 ambientSky;
    Vec3 ambientGround;
};

/// Counts of the last frame, for tests, the debug overlay and benchmarks.
struct RenderStats {
    int meshObjects = 0;   // visible mesh renderers in the scene
    int drawnObjects = 0;  // of those, inside the camera's view
    int culledObjects = 0;
    int shadowCasters = 0;
    /// Whether the shadow map was drawn again this frame (it is kept while nothing in it moves).
    bool shadowMapDrawn = false;
    /// Shadow-map texels cleared and drawn again this frame (only the stale part is).
    long shadowTexelsDrawn = 0;
    int drawCalls = 0;
    /// Mesh triangles drawn into the picture (the shadow map's not counted).
    int meshTriangles = 0;
    int uiTriangles = 0;
    int glyphs = 0;
    int particles = 0;
    int lineSegments = 0;
    /// Wall time of each part of the frame in milliseconds, GPU work included; filled only when
    /// `RendererSettings::timePasses` is on.
    struct PassTimes {
        double prepare = 0;  // gathering, culling and uploading the meshes, building the UI
        double shadows = 0;
        double opaque = 0;  // clear and opaque meshes
        double sky = 0;
        double rest = 0;  // lines and see-through meshes
        double particles = 0;
        double ui = 0;
    } passMs;
};

}  // namespace platform
