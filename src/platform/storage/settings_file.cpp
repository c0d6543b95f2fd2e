/*
 * Holds the settings as one JSON object in memory, read on construction and written back whole
 * whenever a member changes. Values are not checked while loading but when asked for, where a
 * wrong type counts as absent. Loading ends in one of three ways: the object is adopted, a faulty
 * file is set aside, or, with no file, the folder is examined. That check and the writes share one
 * flag, which limits their warnings to one.
 */
#include "platform/storage/settings_file.h"

#include <system_error>

#include "platform/base/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/small_file.h"
#include "platform/storage/xdg_directories.h"

namespace platform {
namespace {

using Json = nlohmann::json;

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path directory) : file_(std::move(directory) / kFileName) {
    Load();
}

std::filesystem::path SettingsFile::DefaultDirectory() {
    return XdgDirectories::ConfigDir();
}

double SettingsFile::GetNumber(std::string_view key, double defaultValue) const {
    auto found = values_.find(key);
    // A member of another type yields the default: the string "0.5" is not converted, while the
    // integer 1 is a number and comes back as 1.0.
    if (found == values_.end() || !found->is_number()) return defaultValue;
    return found->get<double>();
}

bool SettingsFile::GetBool(std::string_view key, bool defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end() || !found->is_boolean()) return defaultValue;
    return found->get<bool>();
}

void SettingsFile::Set(std::string_view key, const Json& value) {
    auto found = values_.find(key);
    // JSON equality compares numbers by value, so setting 1.0 over a stored 1 writes nothing.
    if (found != values_.end() && *found == value) return;
    values_[std::string(key)] = value;
    Persist();
}

void SettingsFile::Load() {
    const SmallFile::Contents read = SmallFile::Read(file_, kMaxFileBytes);
    // A path whose parent is a regular file is reported as missing too, so the folder has to be
    // looked at before the absence is taken as normal.
    if (read.missing) return CheckFolder();
    if (!read.fault.empty()) return SetAside(read.fault);
    Json document = Json::parse(read.text, nullptr, false);
    if (document.is_discarded()) return SetAside(read.text.empty() ? "is empty" : "is not valid JSON");
    if (!document.is_object()) return SetAside("is not a JSON object");
    // The document is kept whole, not picked apart, which is how members unknown to the game
    // survive the next write.
    values_ = std::move(document);
}

void SettingsFile::CheckFolder() {
    std::error_code ec;
    const std::filesystem::path folder = file_.parent_path();
    const auto status = std::filesystem::status(folder, ec);
    // A folder that does not exist yet is fine, because the first write creates it.
    if (status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::directory)
        return;
    // Said once here: the writes that cannot happen later say nothing more.
    warnedUnwritable_ = true;
    Log::Warning(
        "The settings file " + file_.string() + " cannot be examined: " + folder.string() +
        " is not a folder; the game uses the default settings and keeps changes for this session only");
}

void SettingsFile::SetAside(const std::string& reason) {
    std::error_code ec;
    const std::filesystem::path aside = AtomicFile::MoveAside(file_, ec);
    if (ec) {
        Log::Warning("The settings file " + file_.string() + " " + reason +
                     " and could not be moved aside (" + ec.message() +
                     "); the game uses the default settings");
        return;
    }
    Log::Warning("The settings file " + file_.string() + " " + reason + "; it was moved to " +
                 aside.string() + " and the game uses the default settings");
}

void SettingsFile::Persist() {
    std::string error;
    // Recorded on every write, before the early return, so the result stays current even after the
    // warning has been used up.
    lastWriteFailed_ = !AtomicFile::Write(file_, values_.dump(2) + "\n", error);
    if (!lastWriteFailed_ || warnedUnwritable_) return;
    warnedUnwritable_ = true;
    Log::Warning("Cannot save the settings (" + error + "); changes hold for this session only");
}

}  // namespace platform
