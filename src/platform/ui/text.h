#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/ui/graphic.h"

namespace platform {

/// A line (or lines, split at '\n') of text laid out in its element's rect.
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    /// Labels let pointer hits through to what is under them unless told otherwise.
    Text() { raycastTarget_ = false; }

    static void Reflect(TypeBuilder<Text>& type);
    std::string TypeName() const override { return "Text"; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Height of a line in reference pixels.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    /// Line height on the window, in pixels.
    float FontSizePixels() const;
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment) { alignment_ = alignment; }
    /// Horizontal part of the alignment: 0 left, 0.5 centre, 1 right.
    float HorizontalAlignment() const;
    /// Vertical part of the alignment: 0 bottom, 0.5 middle, 1 top.
    float VerticalAlignment() const;
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

private:
    std::string text_;
    float fontSize_ = 48.0f;
    Alignment alignment_ = Alignment::MiddleCenter;
    bool bold_ = false;
};

}  // namespace platform
