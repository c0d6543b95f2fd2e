/*
 * Keeps integers in a map that is filled once from a JSON file, on construction, and written back
 * whole after each change. Lookups touch only the map, while setting and deleting change the map
 * first and then persist it. Loading is all or nothing: a file with any unacceptable member is set
 * aside and the map stays empty. A failed write is logged, not thrown, so callers go on with the
 * values in memory.
 */
#include "platform/storage/key_value_store.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/small_file.h"
#include "platform/storage/xdg_directories.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Only a JSON object whose members are all integers in the range of `int` is a valid store.
std::optional<std::string> Validate(const Json& document) {
    if (!document.is_object()) return "not a JSON object";
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) return "the value of \"" + key + "\" is not an integer";
        // The library holds non-negative parsed integers as unsigned and negative ones as signed,
        // so each is compared in its own type and nothing wraps. 3000000000 takes the first branch
        // and is refused as above 2147483647; -5 takes the second and fits.
        bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return "the value of \"" + key + "\" is out of range";
    }
    return std::nullopt;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path directory) : file_(std::move(directory) / kFileName) {
    // A write killed before its rename leaves its temporary file; nothing else would clear it.
    AtomicFile::ClearStaleTemporaries(file_);
    Load();
}

std::filesystem::path KeyValueStore::DefaultDirectory() {
    return XdgDirectories::DataDir();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // Serialising the key is the test: `dump` throws on invalid UTF-8. It runs before the map is
    // touched, so a refused key leaves both the map and the file as they were.
    try {
        (void)Json(key).dump();
    } catch (const Json::type_error&) {
        throw ArgumentError("A key of the key-value store must be valid UTF-8");
    }
    auto found = values_.find(key);
    // An equal value costs no disk write, but a new key is stored even when its value is 0, since
    // `HasKey` tells it from an absent one.
    if (found != values_.end() && found->second == value) return;
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    Persist();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    Persist();
}

void KeyValueStore::Load() {
    const SmallFile::Contents read = SmallFile::Read(file_, kMaxFileBytes);
    if (read.missing) return;
    if (!read.fault.empty()) return SetAside(read.fault);
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // tested next.
    Json document = Json::parse(read.text, nullptr, false);
    if (document.is_discarded()) return SetAside("is not valid JSON");
    // The whole document is checked before the first member is copied, so `get<int>` below cannot
    // narrow a value and no half-loaded store arises.
    if (auto fault = Validate(document)) return SetAside(*fault);
    for (const auto& [key, value] : document.items()) values_.emplace(key, value.get<int>());
}

void KeyValueStore::SetAside(const std::string& reason) {
    std::error_code ec;
    const std::filesystem::path aside = AtomicFile::MoveAside(file_, ec);
    if (ec) {
        Log::Warning("The saved data file " + file_.string() + " " + reason +
                     " and could not be moved aside (" + ec.message() + "); starting with no saved data");
        return;
    }
    Log::Warning("The saved data file " + file_.string() + " " + reason + "; it was moved to " +
                 aside.string() + " and the game starts with no saved data");
}

void KeyValueStore::Persist() {
    Json document = Json::object();
    for (const auto& [key, value] : values_) document[key] = value;
    std::string error;
    // The map already holds the change, so after a failure the next change tries again with every
    // value, including those not yet saved. Only the warning is limited to one.
    if (AtomicFile::Write(file_, document.dump(2) + "\n", error)) return;
    if (warnedUnwritable_) return;
    warnedUnwritable_ = true;
    Log::Warning("Cannot save progress (" + error + "); changes are kept in memory for this session only");
}

}  // namespace platform
