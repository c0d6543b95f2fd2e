#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/pixel_buffer.h"
#include "platform/render/texture.h"
#include "platform/render/ui_mesh_builder.h"

namespace platform {

/// The pictures UI images and particles show: PNG files under the content root, loaded on
/// first use and kept, and the built-in shapes made in code ("square", "rounded", "circle",
/// "ring", "soft"). The built-in shapes share one atlas texture, so that UI images of
/// different shapes draw together. A sprite that cannot be loaded is reported once and shows
/// as a square.
class SpriteLibrary {
public:
    struct Sprite {
        const Texture* texture = nullptr;
        /// The part of the texture that holds the picture.
        UvRect uv;
        /// Rounded squares are drawn as nine slices so that their corners stay round.
        bool nineSlice = false;
        /// Fraction of the texture on each side that is corner.
        float uvBorder = 0.0f;
        /// Width over height of the picture.
        float aspect = 1.0f;
    };

    explicit SpriteLibrary(std::string contentRoot);
    ~SpriteLibrary();

    /// The sprite at `path` (relative to the content root), or the built-in shape of that name;
    /// empty means `fallbackShape`.
    const Sprite& Get(const std::string& path, std::string_view fallbackShape = "square");

    /// Whether `name` is one of the shapes made in code.
    static bool IsBuiltIn(std::string_view name);
    /// The pixels of a built-in shape (white with an alpha mask), `size` pixels square.
    static PixelBuffer MakeShape(std::string_view name, int size);
    /// Texture border of the rounded square, as a fraction of its side.
    static constexpr float kRoundedBorder = 0.375f;

    /// All built-in shapes in one picture, each framed by a copy of its edge pixels so that
    /// filtering at its edge sees no neighbour; `regions` receives where each one lies.
    static PixelBuffer MakeAtlas(std::unordered_map<std::string, UvRect>& regions);

private:
    void AddBuiltIns();

    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace platform
