#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset_ref.h"
#include "platform/content/content_error.h"
#include "platform/content/parsed_file.h"
#include "platform/content/reflection.h"
#include "platform/scene/object_template.h"

namespace platform {

/// A data asset's record as loaded: its registered type and the value.
struct LoadedRecord {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const void> value;
};

/// The content files under one root folder, each read and parsed once and kept.
///
/// Parsing (`Parse`, `Prefetch`) may run on any thread. Building templates, scenes and
/// records makes engine objects and must happen on the main thread. Everything that loads
/// throws `ContentError` naming the file and the JSON pointer of the first fault; a file that
/// failed fails the same way again without being read again.
class ContentLibrary {
public:
    /// Largest content file accepted.
    static constexpr std::uintmax_t kMaxFileSize = 8u * 1024u * 1024u;

    /// `root` must be an existing folder (ArgumentError otherwise).
    explicit ContentLibrary(const std::filesystem::path& root);
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// The content root, canonical.
    const std::filesystem::path& Root() const { return root_; }
    /// What is wrong with `path` as a reference to a content file ("" when it names an
    /// existing file under the root, and, with file contents checked, a file whose kind has a
    /// check that finds it fine).
    std::string CheckAssetPath(const std::string& path) const;
    /// Whether `CheckAssetPath` also looks inside the files (see `AssetFileChecks`): on for
    /// validation only, since it decodes every sound clip named.
    void SetCheckFileContents(bool check) { checkFileContents_ = check; }

    /// The file at `path`, read and parsed on first use; thread-safe.
    std::shared_ptr<const ParsedFile> Parse(const std::string& path);
    /// Parses `text` as if it were the file `path`, without caching it (tools, fuzzing).
    std::shared_ptr<const ParsedFile> ParseText(const std::string& path, std::string_view text) const;
    /// Parses the file and every template it instances, directly or not; thread-safe.
    void Prefetch(const std::string& path);
    /// Parses the file and every file it refers to, directly or not: the templates it
    /// instances and the files its fields name (asset references), except the files in `skip`
    /// and what only they refer to. Gives up between two files once `stop` is set. Thread-safe.
    void ReadAhead(const std::string& path, const std::set<std::string>& skip, const std::atomic<bool>& stop);
    /// Files read and parsed so far.
    std::size_t ParseCount() const;
    /// The paths of the files read and parsed so far, in path order.
    std::vector<std::string> ParsedPaths() const;

    /// The template's tree, built once.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(const AssetRef& ref);
    /// A scene's objects under a holder node named after the scene, built once.
    std::shared_ptr<const ObjectTemplate> LoadScene(const AssetRef& ref);
    /// A data asset's record, built once.
    LoadedRecord LoadRecord(const AssetRef& ref);
    /// A data asset whose record type is `T`.
    template <typename T>
    std::shared_ptr<const T> LoadData(const AssetRef& ref) {
        LoadedRecord record = LoadRecord(ref);
        CheckRecordType(ref, *record.type, reflection_detail::RecordTypeName(typeid(T)));
        return std::shared_ptr<const T>(record.value, static_cast<const T*>(record.value.get()));
    }

    /// Builds the tree of a parsed template or scene (not cached), adding every fault.
    std::optional<ObjectTemplate> BuildTree(const std::shared_ptr<const ParsedFile>& file,
                                            ContentFaults& faults);
    /// Checks one file completely (reading, types, references, instances), adding every fault.
    void Check(const std::string& path, ContentFaults& faults);

private:
    struct BuiltTree {
        std::shared_ptr<const ObjectTemplate> tree;
        ContentFaults faults;
    };
    struct BuiltRecord {
        LoadedRecord record;
        ContentFaults faults;
    };

    std::shared_ptr<const ParsedFile> ReadAndParse(const std::string& path) const;
    std::shared_ptr<const ObjectTemplate> LoadTree(const AssetRef& ref, DocumentKind kind);
    void CheckRecordType(const AssetRef& ref, const TypeInfo& type, const std::string& expected) const;

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const ParsedFile>> parsed_;
    std::map<std::string, BuiltTree> trees_;
    std::map<std::string, BuiltRecord> records_;
    std::size_t parseCount_ = 0;
    bool checkFileContents_ = false;
    /// Each file's content check, run once; its own lock, since checks run while parsing.
    mutable std::mutex fileCheckMutex_;
    mutable std::map<std::string, std::string> fileChecks_;
};

}  // namespace platform
