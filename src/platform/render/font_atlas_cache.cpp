/*
 * Saves baked fonts as binary files and loads them back in place of a new bake. `Load` hashes the
 * font's bytes and the bake settings into a key, which names the entry and is also stored inside
 * it. `Read` turns down whatever does not parse exactly, and the `Font` constructor then checks
 * the record against the real font. If either refuses, the font is baked and written again.
 * `Write` and `Read` must agree on the order and width of every field.
 */
#include "platform/render/font_atlas_cache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/error.h"
#include "platform/storage/xdg_directories.h"

namespace platform {
namespace {

// Opens each entry and also starts the key's hash, so changing it gives entries new names and
// makes `Read` refuse the old ones.
constexpr char kMagic[8] = {'S', 'B', 'F', 'O', 'N', 'T', '0', '1'};
// An entry never holds more than this; anything bigger is damage.
constexpr std::uint32_t kMaxGlyphs = 1u << 16;
constexpr std::int32_t kMaxAtlasSide = 1 << 14;

// FNV-1a, 64 bits.
std::uint64_t Hash(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Copies the value's bytes as they lie in memory, so `T` must be trivially copyable and the byte
// order is the machine's own.
template <typename T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// Reads plain values off the front of an entry's bytes; fails once it runs out.
class Reader {
public:
    // Holds a reference only: the bytes must outlive the reader.
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        // `at_` never passes the end, so the subtraction cannot wrap, while adding a large size to
        // `at_` could.
        if (bytes_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool Get(std::vector<unsigned char>& out, std::size_t size) {
        if (bytes_.size() - at_ < size) return false;
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

// Takes the fields one at a time in the order `Write` puts them, so struct padding plays no part
// in the format.
bool GetGlyph(Reader& in, BakedFont::Glyph& g) {
    std::uint32_t codepoint = 0;
    std::int32_t index = 0;
    std::uint8_t visible = 0;
    const bool ok = in.Get(codepoint) && in.Get(g.advance) && in.Get(g.x0) && in.Get(g.y0) && in.Get(g.x1) &&
                    in.Get(g.y1) && in.Get(g.u0) && in.Get(g.v0) && in.Get(g.u1) && in.Get(g.v1) &&
                    in.Get(index) && in.Get(visible);
    g.codepoint = codepoint;
    g.index = index;
    g.visible = visible != 0;
    // A flag byte other than 0 or 1 counts as damage too.
    return ok && visible <= 1;
}

}  // namespace

FontAtlasCache::FontAtlasCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FontAtlasCache::DefaultFolder() {
    return XdgDirectories::CacheDir() / "fonts";
}

// Each hash continues from the one before, so the order of the parts matters as well as their
// content.
std::uint64_t FontAtlasCache::KeyOf(const std::vector<unsigned char>& fontFile) {
    std::uint64_t key = Hash(14695981039346656037ull, kMagic, sizeof kMagic);
    key = Hash(key, fontFile.data(), fontFile.size());
    const float size = Font::kBakeSize;
    const int padding = Font::kPadding;
    key = Hash(key, &size, sizeof size);
    key = Hash(key, &padding, sizeof padding);
    const std::vector<char32_t> points = Font::BakedCodepoints();
    return Hash(key, points.data(), points.size() * sizeof(char32_t));
}

std::filesystem::path FontAtlasCache::EntryFor(std::uint64_t key) const {
    char name[32];
    // Sixteen digits with leading zeros keep the names equally long: key 255 gives
    // `00000000000000ff.atlas`.
    std::snprintf(name, sizeof name, "%016llx.atlas", static_cast<unsigned long long>(key));
    return folder_ / name;
}

std::optional<BakedFont> FontAtlasCache::Read(const std::filesystem::path& file, std::uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader reader(bytes);
    char magic[sizeof kMagic];
    std::uint64_t stored = 0;
    std::uint32_t glyphs = 0;
    BakedFont baked;
    // `magic` is passed as a whole array, so `T` is `char[8]` and all eight bytes are read at
    // once.
    if (!reader.Get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return std::nullopt;
    // The stored key catches an entry that was copied or renamed to another key's name.
    if (!reader.Get(stored) || stored != key) return std::nullopt;
    if (!reader.Get(baked.ascent) || !reader.Get(baked.descent) || !reader.Get(baked.lineHeight) ||
        !reader.Get(baked.atlasWidth) || !reader.Get(baked.atlasHeight) || !reader.Get(glyphs))
        return std::nullopt;
    // Checked before the resize, so that a damaged count cannot ask for a huge allocation, and
    // before the sides are multiplied as unsigned sizes.
    if (baked.atlasWidth <= 0 || baked.atlasHeight <= 0 || baked.atlasWidth > kMaxAtlasSide ||
        baked.atlasHeight > kMaxAtlasSide || glyphs > kMaxGlyphs)
        return std::nullopt;
    baked.glyphs.resize(glyphs);
    for (BakedFont::Glyph& g : baked.glyphs) {
        if (!GetGlyph(reader, g)) return std::nullopt;
    }
    const auto texels =
        static_cast<std::size_t>(baked.atlasWidth) * static_cast<std::size_t>(baked.atlasHeight);
    // Bytes left over after the atlas mean damage just as missing ones do: a 1024 by 512 atlas
    // must end the file after exactly 524288 texels.
    if (!reader.Get(baked.atlas, texels) || !reader.AtEnd()) return std::nullopt;
    return baked;
}

bool FontAtlasCache::Write(const std::filesystem::path& file, std::uint64_t key, const BakedFont& baked) {
    std::string out;
    out.append(kMagic, sizeof kMagic);
    Put(out, key);
    Put(out, baked.ascent);
    Put(out, baked.descent);
    Put(out, baked.lineHeight);
    // Casts to fixed widths pin the layout to what `Read` and `GetGlyph` expect, whatever the size
    // of the member's own type.
    Put(out, static_cast<std::int32_t>(baked.atlasWidth));
    Put(out, static_cast<std::int32_t>(baked.atlasHeight));
    Put(out, static_cast<std::uint32_t>(baked.glyphs.size()));
    for (const BakedFont::Glyph& g : baked.glyphs) {
        Put(out, static_cast<std::uint32_t>(g.codepoint));
        for (float value : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1}) Put(out, value);
        Put(out, static_cast<std::int32_t>(g.index));
        Put(out, static_cast<std::uint8_t>(g.visible ? 1 : 0));
    }
    out.append(reinterpret_cast<const char*>(baked.atlas.data()), baked.atlas.size());

    std::error_code error;
    // The error is not looked at here, because a folder that could not be made shows up as a
    // failed stream below.
    std::filesystem::create_directories(file.parent_path(), error);
    // Runs side by side may write the same entry: each its own temporary file, the last rename wins.
    const std::filesystem::path temporary =
        file.string() + ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-" +
        std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
    {
        // The inner block closes the file before it is renamed.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Flushing brings out a failed write, such as a full disk, while the temporary file can
        // still be dropped and the old entry is untouched.
        stream.flush();
        if (!stream) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // The temporary file is in the entry's own folder, so the rename stays on one file system and
    // replaces the old entry in a single step; a reader gets the old bytes or the new ones, not a
    // mixture.
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

std::shared_ptr<const Font> FontAtlasCache::Load(const std::string& path) const {
    // Reading the font file is cheap; cutting its glyphs is what the entry saves.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A file that cannot be read is reported by the font itself.
    if (!in && !in.eof()) return std::make_shared<const Font>(path);
    const std::uint64_t key = KeyOf(bytes);
    const std::filesystem::path entry = EntryFor(key);
    // A missing entry and a refused one look the same here, and both lead to the bake below.
    if (std::optional<BakedFont> baked = Read(entry, key)) {
        try {
            return std::make_shared<const Font>(path, *baked);
        } catch (const ApplicationError&) {
            // Well formed but not this font's: baked again below.
        }
    }
    auto fresh = std::make_shared<const Font>(path);
    // The result is ignored because the fresh font is usable whether or not it could be kept.
    Write(entry, key, fresh->Baked());
    return fresh;
}

}  // namespace platform
