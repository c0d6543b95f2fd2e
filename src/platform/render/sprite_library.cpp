/*
 * Turns sprite names into textures with regions, loading each on first use and caching the result.
 * Built-in shapes are drawn from distance formulas as white pixels with varying alpha and packed
 * into one shared atlas; other names are read as image files under the content root. Sprites hold
 * plain pointers into `textures_`, which owns the textures, so an entry there must outlive the
 * sprites that use it.
 */
#include "platform/render/sprite_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/built_in_sprites.h"

namespace platform {
namespace {

/// Coverage of a pixel by a shape given as a signed distance in pixels (negative inside).
float Coverage(float distance) {
    // The edge fades over one pixel: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Names without a formula here fall through to full opacity, which is how the square is made. At
// size 128 the circle has radius 63, one pixel short of the border, and the ring keeps what lies
// both inside that and outside 0.72 * 64 = 46.08. The soft disc has no hard edge: halfway out its
// alpha is 0.75 * 0.75 = 0.5625.
float ShapeAlpha(std::string_view name, float x, float y, float size) {
    // x, y: pixel centre relative to the middle, in pixels.
    const float r = size * 0.5f;
    const float d = std::sqrt(x * x + y * y);
    if (name == "circle") return Coverage(d - (r - 1.0f));
    if (name == "ring") return std::min(Coverage(d - (r - 1.0f)), Coverage(r * 0.72f - d));
    if (name == "soft") {
        const float t = std::clamp(d / r, 0.0f, 1.0f);
        return (1.0f - t * t) * (1.0f - t * t);
    }
    if (name == "rounded") {
        // Corners of radius `corner`, the rest straight.
        const float corner = size * SpriteLibrary::kRoundedBorder;
        // How far the pixel lies beyond the inner box on each axis, zero within it. Both are
        // positive only in the corners, so only there does the distance curve.
        const float qx = std::max(std::fabs(x) - (r - corner), 0.0f);
        const float qy = std::max(std::fabs(y) - (r - corner), 0.0f);
        return Coverage(std::sqrt(qx * qx + qy * qy) - (corner - 0.5f));
    }
    return 1.0f;
}

/// Side in pixels of each built-in shape.
int ShapeSize(std::string_view name) {
    // The square is uniform, so a few pixels are enough; the others need resolution for their
    // edges.
    return name == "square" ? 4 : name == "rounded" ? 64 : 128;
}

/// Copies `shape` into `atlas` with its top-left at (x, y), framed by one pixel of its own edge.
void Blit(const PixelBuffer& shape, PixelBuffer& atlas, int x, int y) {
    // Running from -1 to one past the end, with the source clamped, repeats the edge pixels
    // outwards. Filtering at a region's border then blends with the shape itself and not its
    // neighbour. The caller must leave that one-pixel margin free.
    for (int row = -1; row <= shape.height; ++row) {
        const int from = std::clamp(row, 0, shape.height - 1);
        for (int column = -1; column <= shape.width; ++column) {
            const int source = from * shape.width + std::clamp(column, 0, shape.width - 1);
            const int target = (y + row) * atlas.width + x + column;
            std::copy_n(&shape.rgba[static_cast<std::size_t>(source) * 4], 4,
                        &atlas.rgba[static_cast<std::size_t>(target) * 4]);
        }
    }
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string contentRoot) : root_(std::move(contentRoot)) {}

SpriteLibrary::~SpriteLibrary() = default;

bool SpriteLibrary::IsBuiltIn(std::string_view name) {
    return IsBuiltInSprite(name);
}

PixelBuffer SpriteLibrary::MakeShape(std::string_view name, int size) {
    if (!IsBuiltIn(name)) throw ArgumentError("No built-in shape is called '" + std::string(name) + "'");
    PixelBuffer image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre, which keeps shapes symmetric: at size 4 the
            // columns lie at -1.5, -0.5, 0.5 and 1.5.
            const float cx = static_cast<float>(x) + 0.5f - size * 0.5f;
            const float cy = static_cast<float>(y) + 0.5f - size * 0.5f;
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // White throughout, even where transparent, so a tint multiplies in cleanly and
            // filtered edges do not darken.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(
                std::lround(ShapeAlpha(name, cx, cy, static_cast<float>(size)) * 255.0f));
        }
    }
    return image;
}

PixelBuffer SpriteLibrary::MakeAtlas(std::unordered_map<std::string, UvRect>& regions) {
    // One shelf: the shapes side by side, each with a pixel of frame on every side.
    int width = 0, height = 0;
    for (std::string_view name : kBuiltInSprites) {
        width += ShapeSize(name) + 2;
        height = std::max(height, ShapeSize(name) + 2);
    }
    PixelBuffer atlas(width, height);
    // Starts past the first frame pixel. Each step adds the size plus two, for this shape's right
    // frame and the next one's left: after a square of 4 at x = 1, the next begins at 7.
    int x = 1;
    for (std::string_view name : kBuiltInSprites) {
        const int size = ShapeSize(name);
        Blit(MakeShape(name, size), atlas, x, 1);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Rows run from the top: the picture's bottom edge is the larger v.
        regions[std::string(name)] = {x / w, (1 + size) / h, (x + size) / w, 1 / h};
        x += size + 2;
    }
    return atlas;
}

void SpriteLibrary::AddBuiltIns() {
    std::unordered_map<std::string, UvRect> regions;
    auto texture = std::make_unique<Texture>(MakeAtlas(regions));
    for (const auto& [name, uv] : regions) {
        Sprite sprite;
        // Moving the `unique_ptr` into `textures_` below does not move the texture, so this
        // pointer stays good.
        sprite.texture = texture.get();
        sprite.uv = uv;
        sprite.nineSlice = name == "rounded";
        // The same fraction that sets the corner radius in `ShapeAlpha`, so the slices are cut
        // where the curves end.
        sprite.uvBorder = sprite.nineSlice ? kRoundedBorder : 0.0f;
        sprites_.emplace(name, sprite);
    }
    textures_["built-in shapes"] = std::move(texture);
}

const SpriteLibrary::Sprite& SpriteLibrary::Get(const std::string& path, std::string_view fallbackShape) {
    // An empty path is cached under the fallback shape's name, so it shares that shape's entry.
    const std::string key = path.empty() ? std::string(fallbackShape) : path;
    if (auto found = sprites_.find(key); found != sprites_.end()) return found->second;
    // Built-in names are checked before the disk, so a file with such a name is not loaded. One
    // request adds the whole set.
    if (IsBuiltIn(key)) {
        AddBuiltIns();
        return sprites_.at(key);
    }
    Sprite sprite;
    const std::filesystem::path file = std::filesystem::path(root_) / key;
    try {
        PixelBuffer image = PixelBuffer::LoadImage(file.string());
        auto texture = std::make_unique<Texture>(image);
        sprite.texture = texture.get();
        sprite.aspect = static_cast<float>(image.width) / static_cast<float>(std::max(image.height, 1));
        textures_[key] = std::move(texture);
    } catch (const ApplicationError& e) {
        Log::Warning(std::string("Sprite '") + key + "' shows as a square: " + e.what());
        // Copies the square's sprite, which is then cached under the failed key below: the warning
        // appears once and the file is not tried again.
        sprite = Get("square");
    }
    return sprites_.emplace(key, sprite).first->second;
}

}  // namespace platform
