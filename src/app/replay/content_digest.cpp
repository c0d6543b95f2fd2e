#include "app/replay/content_digest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace app::replay {

namespace {

class Fnv {
public:
    void Add(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= static_cast<unsigned char>(data[i]);
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }  // with its end
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string Compute(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path().lexically_relative(root));
    }
    std::sort(files.begin(), files.end());
    Fnv hash;
    std::vector<char> buffer(1 << 16);
    for (const std::filesystem::path& file : files) {
        hash.Add(file.generic_string());
        std::ifstream in(root / file, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            hash.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return hash.Hex();
}

}  // namespace

std::string ContentDigest::Of(const std::filesystem::path& root) {
    static std::mutex mutex;
    static std::map<std::string, std::string> known;
    const std::string key = std::filesystem::weakly_canonical(root).string();
    const std::lock_guard lock(mutex);
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, Compute(root)).first;
    return found->second;
}

}  // namespace app::replay
