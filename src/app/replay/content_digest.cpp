/*
 * Lists the regular files under a root, then hashes each relative path followed by the file's
 * bytes. Results are cached by root path for the life of the process, so files changed after the
 * first call do not alter the answer.
 */
#include "app/replay/content_digest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "app/replay/fnv_hash.h"

namespace app::replay {

namespace {

std::string Compute(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path().lexically_relative(root));
    }
    // Directory iteration has no specified order; without sorting, equal roots could give
    // different digests.
    std::sort(files.begin(), files.end());
    FnvHash hash;
    std::vector<char> buffer(1 << 16);
    for (const std::filesystem::path& file : files) {
        hash.AddText(file.generic_string());
        std::ifstream in(root / file, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short, so only the bytes read count: 70000 bytes are
            // hashed as 65536, then 4464.
            hash.AddBytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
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
    // Computed under the lock, so simultaneous callers wait for one reading.
    if (found == known.end()) found = known.emplace(key, Compute(root)).first;
    return found->second;
}

}  // namespace app::replay
