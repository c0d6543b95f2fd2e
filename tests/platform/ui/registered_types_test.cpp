/*
 * Pins the names under which types, fields and enum values can be found in the TypeRegistry. Each
 * test walks a table of expected names, looks the type up by its string and compares what the
 * registry holds with the row. Neither test registers anything, so the registrations must already
 * be in place when it starts. A type that is not found ends the whole test at that row, while most
 * other mismatches are reported and the loop goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
namespace {

// The names content files use for the camera, animation, UI and effect types: renaming one
// breaks every layout and template that authors it.
TEST(RegisteredTypesTest, ContentNamesOfCameraAnimationUiAndEffectTypes) {
    // One row per type. The order of the field names is free, since they are looked up one by one,
    // but the list must be complete because its length is compared too.
    const struct {
        const char* type;
        bool component;
        std::vector<const char*> fields;
    } cases[] = {
        {"Camera", true, {"fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor", "isMain"}},
        {"VirtualCamera",
         true,
         {"follow", "lookAt", "followOffset", "offsetSpace", "lookAtOffset", "damping", "rotationDamping",
          "fieldOfView", "frameSize", "frameInsetMin", "frameInsetMax"}},
        {"CameraStateAnimator",
         true,
         {"camera", "states", "blends", "defaultBlend", "initialState", "useUnscaledTime"}},
        {"CameraState", false, {"state", "virtualCamera"}},
        {"CameraBlend", false, {"from", "to", "seconds", "easing"}},
        {"CurveKey", false, {"time", "value", "inTangent", "outTangent"}},
        {"ValueCurve", false, {"keys"}},
        {"AnimationChannel", false, {"path", "property", "x", "y", "z"}},
        {"AnimationClip", false, {"trigger", "duration", "loop", "channels"}},
        {"Animator", true, {"clips", "speed"}},
        {"Canvas", true, {"referenceResolution", "scaleMode", "sortOrder"}},
        {"UIElement", true, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Image", true, {"color", "raycastTarget", "sprite", "fillAmount", "fillMethod", "preserveAspect"}},
        {"Text", true, {"color", "raycastTarget", "text", "fontSize", "alignment", "bold"}},
        {"Button", true, {"interactable", "pressedTint", "disabledTint", "targetGraphic", "clickSound"}},
        {"Slider",
         true,
         {"minValue", "maxValue", "value", "wholeNumbers", "interactable", "direction", "fill", "handle"}},
        {"LineStrip", true, {"points", "width", "color", "useWorldSpace"}},
        {"AudioSource", true, {"clip", "volume", "pitchSpread", "playOnActivate", "loop", "ui"}},
        {"ParticleRange", false, {"min", "max"}},
        {"ParticleBurst", false, {"time", "count"}},
        {"ParticleEmitter", true, {"duration",      "looping",         "playOnEnable",
                                   "startDelay",    "rateOverTime",    "bursts",
                                   "startLifetime", "startSpeed",      "startSize",
                                   "startRotation", "angularVelocity", "sizeOverLifetime",
                                   "startColor",    "endColor",        "direction",
                                   "coneAngle",     "shapeRadius",     "gravityModifier",
                                   "drag",          "maxParticles",    "seed",
                                   "stopAction",    "sprite",          "additive"}},
    };
    for (const auto& test : cases) {
        const TypeInfo* info = TypeRegistry::Instance().Find(test.type);
        // Must stop here on null, as the lines below read through the pointer.
        ASSERT_NE(info, nullptr) << test.type;
        EXPECT_EQ(info->isComponent, test.component) << test.type;
        // Catches a field that is registered but not listed, which the lookups by name cannot see.
        // A third field on CameraState, for example, would fail here with 3 against 2, though both
        // listed names are still found. Adding a field to a type therefore means adding it to its
        // row.
        EXPECT_EQ(info->fields.size(), test.fields.size()) << test.type;
        for (const char* field : test.fields)
            EXPECT_NE(info->FindField(field), nullptr) << test.type << "." << field;
        // Only component types are built; for value types such as CurveKey the factory is not
        // called.
        if (test.component) {
            // Closes the circle from name to type info to instance and back: the new object must
            // report the name it was looked up by.
            auto made = info->createComponent();
            EXPECT_EQ(made->TypeName(), test.type);
            // Compares addresses, so the registry has to return the very same TypeInfo for the
            // instance as for the name, not an equal copy.
            EXPECT_EQ(TypeRegistry::Instance().TypeOf(*made), info);
        }
    }
}

// Enum fields are authored by name; the names must be there whichever file registered first.
TEST(RegisteredTypesTest, EnumFieldsKnowTheirNames) {
    // Here the order within a row does matter, because the whole list is compared at once.
    const struct {
        const char* type;
        const char* field;
        std::vector<std::string> names;
    } cases[] = {
        {"CameraBlend", "easing", {"Linear", "EaseInOut", "EaseIn", "EaseOut", "Cut"}},
        {"VirtualCamera", "offsetSpace", {"World", "Target"}},
        {"AnimationChannel", "property", {"Position", "Rotation", "Scale"}},
        {"Canvas", "scaleMode", {"Fit", "MatchWidth", "MatchHeight", "Expand", "ConstantPixelSize"}},
        {"Image", "fillMethod", {"Horizontal", "Vertical", "Radial"}},
        {"Text",
         "alignment",
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"}},
        {"Slider", "direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}},
        {"ParticleEmitter", "stopAction", {"None", "Deactivate", "Destroy"}},
    };
    for (const auto& test : cases) {
        const TypeInfo* info = TypeRegistry::Instance().Find(test.type);
        ASSERT_NE(info, nullptr) << test.type;
        const FieldInfo* field = info->FindField(test.field);
        ASSERT_NE(field, nullptr) << test.type << "." << test.field;
        // Has to hold before enumValues is dereferenced below, so it ends the test instead of only
        // noting the failure.
        ASSERT_EQ(field->type->kind, FieldKind::Enum);
        std::vector<std::string> names;
        // Keeps the names in the order in which the registry lists them and drops the numbers
        // behind them. Listing Target before World would fail for offsetSpace, while a changed
        // number under an unchanged name would pass.
        for (const auto& [name, value] : *field->type->enumValues) names.push_back(name);
        EXPECT_EQ(names, test.names) << test.type << "." << test.field;
    }
}

}  // namespace
}  // namespace platform
