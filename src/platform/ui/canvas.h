#pragma once

#include <string>
#include <vector>

#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class UIElement;
class World;

/// The root of a screen-space layout. Its rect is the whole window; lengths inside it are
/// authored in reference pixels (a 1080×1920 portrait layout) and multiplied by `Scale()`.
/// Canvases draw in ascending sort order (ties: creation order); inside a canvas, elements
/// draw in hierarchy order, so later siblings and children are on top.
class Canvas : public Component {
public:
    /// How the reference layout is scaled to the window.
    enum class ScaleMode {
        /// The smaller of width and height ratios: the whole reference layout always fits.
        Fit,
        /// The window width over the reference width.
        MatchWidth,
        /// The window height over the reference height.
        MatchHeight,
        /// The larger ratio: the reference layout covers the window.
        Expand,
        /// One window pixel per reference pixel.
        ConstantPixelSize,
    };

    static void Reflect(TypeBuilder<Canvas>& type);
    std::string TypeName() const override { return "Canvas"; }

    /// Active canvases that are not under another canvas, in draw order.
    static std::vector<Canvas*> InDrawOrder(World& world);

    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 size) { referenceResolution_ = size; }
    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    /// Window pixels per reference pixel.
    float Scale() const;
    /// The whole window, in pixels.
    Rect ScreenRect() const;
    /// The window's size in reference pixels.
    Vec2 Size() const;
    /// Active elements of this canvas in draw order (bottom first).
    std::vector<UIElement*> DrawList() const;

private:
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    ScaleMode scaleMode_ = ScaleMode::Fit;
    int sortOrder_ = 0;
};

}  // namespace platform
