#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/font.h"

namespace platform {

/// Baked font atlases kept on disk between runs, so that a start bakes each font file once
/// and later starts read the atlas back instead of cutting every glyph's distance field again.
/// An entry is named after the font file's bytes and the bake's settings; one that does not
/// match them exactly, or that cannot be read whole, is baked again and written over
/// (atomically: a temporary file renamed into place). A folder that cannot be written only
/// costs the bake.
class FontAtlasCache {
public:
    /// `folder` holds the entries; by default `XdgDirectories::CacheDir() / "fonts"`.
    explicit FontAtlasCache(std::filesystem::path folder = DefaultFolder());

    static std::filesystem::path DefaultFolder();

    /// The font at `path`, from its entry when there is a good one, else baked and kept.
    std::shared_ptr<const Font> Load(const std::string& path) const;
    /// The entry's file for a key (whether it exists or not).
    std::filesystem::path EntryFor(std::uint64_t key) const;

    /// Reads an entry written for `key`; none when it is missing, damaged or for another key.
    static std::optional<BakedFont> Read(const std::filesystem::path& file, std::uint64_t key);
    /// Writes an entry atomically; false when it could not be written.
    static bool Write(const std::filesystem::path& file, std::uint64_t key, const BakedFont& baked);
    /// What an entry must match: the font file's bytes, the bake size, padding and code points.
    static std::uint64_t KeyOf(const std::vector<unsigned char>& fontFile);

private:
    std::filesystem::path folder_;
};

}  // namespace platform
