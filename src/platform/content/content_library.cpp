/*
 * Turns files under a content root into parsed documents, and parsed documents into object trees
 * and data records, caching each stage by path. A load looks in its own cache, then goes through
 * `Parse` to `ReadAndParse` and the document reader; faults travel with the result, so a cached
 * failure throws again without new work. Building a tree calls back into `Parse` for further
 * files. `mutex_` guards the parsed files, trees, records and parse count, and is not recursive,
 * so the loaders release it before they parse or build.
 */
#include "platform/content/content_library.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/content/asset_file_checks.h"
#include "platform/content/content_path.h"
#include "platform/content/document_reader.h"
#include "platform/content/template_builder.h"
#include "platform/content/value_binder.h"

namespace platform {
namespace {

const char* KindName(DocumentKind kind) {
    switch (kind) {
        case DocumentKind::Template:
            return "a template";
        case DocumentKind::Scene:
            return "a scene";
        case DocumentKind::Data:
            return "a data asset";
    }
    return "a document";
}

// Lists instanced templates in pre-order, duplicates included: an object instancing A with a child
// instancing B gives A, B. `Prefetch` drops the repeats.
void CollectInstances(const DocumentObject& object, std::vector<std::string>& out) {
    if (object.IsInstance()) out.push_back(object.instance);
    for (const DocumentObject& child : object.children) CollectInstances(child, out);
}

// Declared ahead because the two overloads call each other: a value may hold fields, and each
// field holds a value.
void CollectAssetRefs(const std::vector<FieldValue>& fields, std::vector<std::string>& out);

void CollectAssetRefs(const ContentValue& value, std::vector<std::string>& out) {
    // An empty reference names no file, so it is left out rather than looked up.
    if (value.kind == FieldKind::AssetRef && !value.text.empty()) out.push_back(value.text);
    for (const ContentValue& item : value.items) CollectAssetRefs(item, out);
    CollectAssetRefs(value.fields, out);
}

void CollectAssetRefs(const std::vector<FieldValue>& fields, std::vector<std::string>& out) {
    for (const FieldValue& field : fields) CollectAssetRefs(field.value, out);
}

// Every file an object names: the template it instances and the asset references of its
// components, its own and its children's.
void CollectReferences(const DocumentObject& object, std::vector<std::string>& out) {
    if (object.IsInstance()) out.push_back(object.instance);
    for (const DocumentComponent& component : object.components) CollectAssetRefs(component.fields, out);
    for (const DocumentObject& child : object.children) CollectReferences(child, out);
}

}  // namespace

ContentLibrary::ContentLibrary(const std::filesystem::path& root) {
    std::error_code error;
    // With an error code, a missing or unreadable folder yields false instead of a filesystem
    // exception, so callers get ArgumentError either way.
    if (!std::filesystem::is_directory(root, error)) {
        throw ArgumentError("Content root '" + root.string() + "' is not a folder");
    }
    // `ContentPath::Resolve` requires a canonical root to tell whether a file lies outside it.
    root_ = std::filesystem::canonical(root, error);
    if (error)
        throw ArgumentError("Content root '" + root.string() + "' cannot be resolved: " + error.message());
}

// Tests run from cheap to costly: syntax and location, existence, then contents if switched on.
// The reader calls this while `Parse` holds `mutex_`, so locking `mutex_` here would deadlock.
std::string ContentLibrary::CheckAssetPath(const std::string& path) const {
    std::string problem;
    const std::filesystem::path file = ContentPath::Resolve(root_, path, problem);
    if (!problem.empty()) return problem;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return "no content file '" + path + "'";
    if (!checkFileContents_) return "";
    const AssetFileChecks::Check check = AssetFileChecks::Find(path);
    if (check == nullptr) return "";
    // The check runs under the lock, so two threads naming the same file decode it once; the
    // second waits and gets the stored answer, "" included.
    std::lock_guard lock(fileCheckMutex_);
    auto found = fileChecks_.find(path);
    if (found == fileChecks_.end()) found = fileChecks_.emplace(path, check(file, path)).first;
    return found->second;
}

// The lock is held through reading and parsing, so concurrent callers for one path share a single
// parse, while callers for other paths wait their turn. Failed files are stored too, and count in
// `parseCount_`.
std::shared_ptr<const ParsedFile> ContentLibrary::Parse(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = parsed_.find(path);
    if (found != parsed_.end()) return found->second;
    std::shared_ptr<const ParsedFile> file = ReadAndParse(path);
    ++parseCount_;
    parsed_.emplace(path, file);
    return file;
}

std::vector<std::string> ContentLibrary::ParsedPaths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& [path, file] : parsed_) paths.push_back(path);
    return paths;
}

std::size_t ContentLibrary::ParseCount() const {
    std::lock_guard lock(mutex_);
    return parseCount_;
}

// Problems with the file become faults in the result, which is never null. Each early return
// leaves `document` empty with one fault saying why.
std::shared_ptr<const ParsedFile> ContentLibrary::ReadAndParse(const std::string& path) const {
    auto file = std::make_shared<ParsedFile>();
    file->path = path;
    std::string problem;
    const std::filesystem::path location = ContentPath::Resolve(root_, path, problem);
    if (!problem.empty()) {
        file->faults.push_back({path, "", problem});
        return file;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(location, error)) {
        file->faults.push_back({path, "", "no content file '" + path + "'"});
        return file;
    }
    const std::uintmax_t size = std::filesystem::file_size(location, error);
    if (error) {
        file->faults.push_back({path, "", "cannot read the file: " + error.message()});
        return file;
    }
    // Tested before the buffer is allocated. The limit is 8 * 1024 * 1024 = 8388608 bytes: a file
    // of exactly that size passes, one byte more is refused.
    if (size > kMaxFileSize) {
        file->faults.push_back({path, "",
                                "the file is " + std::to_string(size) + " bytes, over the limit of " +
                                    std::to_string(kMaxFileSize) + " bytes"});
        return file;
    }
    // Binary mode keeps the bytes read equal to the size on disk; line-end translation could make
    // the read come up short.
    std::ifstream in(location, std::ios::binary);
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken fails the read; one that grew still has a byte
    // to peek at. An empty file passes both tests and goes to the reader as empty text.
    if (!in || in.peek() != std::char_traits<char>::eof()) {
        file->faults.push_back({path, "", "cannot read the file (it changed while being read)"});
        return file;
    }
    file->document = DocumentReader::Read(
        text, path, [this](const std::string& p) { return CheckAssetPath(p); }, file->faults);
    return file;
}

// `path` only labels the document and its faults: it is neither resolved nor required to exist.
// Asset paths inside `text` are still checked against the root.
std::shared_ptr<const ParsedFile> ContentLibrary::ParseText(const std::string& path,
                                                            std::string_view text) const {
    auto file = std::make_shared<ParsedFile>();
    file->path = path;
    if (text.size() > kMaxFileSize) {
        file->faults.push_back({path, "",
                                "the file is " + std::to_string(text.size()) + " bytes, over the limit of " +
                                    std::to_string(kMaxFileSize) + " bytes"});
        return file;
    }
    file->document = DocumentReader::Read(
        text, path, [this](const std::string& p) { return CheckAssetPath(p); }, file->faults);
    return file;
}

void ContentLibrary::Prefetch(const std::string& path) {
    std::set<std::string> seen;
    std::function<void(const std::string&)> visit = [&](const std::string& p) {
        // Marking a path before its file is parsed ends cycles: if A instances B and B instances
        // A, the second visit to A returns at once.
        if (!seen.insert(p).second) return;
        std::shared_ptr<const ParsedFile> file = Parse(p);
        // A file without a document names nothing to follow. Its faults stay with the cached entry
        // and surface when the file is loaded or checked.
        if (!file->document) return;
        std::vector<std::string> instances;
        for (const DocumentObject& object : file->document->objects) CollectInstances(object, instances);
        for (const std::string& instance : instances) visit(instance);
    };
    visit(path);
}

// Walks with an explicit stack instead of recursion, so `stop` is tested before each file.
// Starting `seen` with `skip` means skipped files are neither parsed nor followed; if `path`
// itself is in `skip`, nothing is read.
void ContentLibrary::ReadAhead(const std::string& path, const std::set<std::string>& skip,
                               const std::atomic<bool>& stop) {
    std::set<std::string> seen(skip.begin(), skip.end());
    std::vector<std::string> next{path};
    while (!next.empty() && !stop.load()) {
        const std::string current = std::move(next.back());
        next.pop_back();
        // A file can be on the stack several times, pushed by different referrers, so duplicates
        // are dropped when popped.
        if (!seen.insert(current).second) continue;
        // Pictures and sound clips are read by their own services, not as documents.
        if (!current.ends_with(".json")) continue;
        std::shared_ptr<const ParsedFile> file = Parse(current);
        if (!file->document) continue;
        // For references a, b the reversed insert pushes b and then a, so a is popped first and
        // what it leads to is read before b.
        std::vector<std::string> references;
        for (const DocumentObject& object : file->document->objects) CollectReferences(object, references);
        CollectAssetRefs(file->document->fields, references);
        // Depth first, in authored order.
        next.insert(next.end(), references.rbegin(), references.rend());
    }
}

// Instanced templates come through `Parse`, so they are shared with the cache. Callers must not
// hold `mutex_`, which `Parse` locks.
std::optional<ObjectTemplate> ContentLibrary::BuildTree(const std::shared_ptr<const ParsedFile>& file,
                                                        ContentFaults& faults) {
    TemplateBuilder builder([this](const std::string& p) { return Parse(p); },
                            [this](const std::string& p) { return CheckAssetPath(p); }, faults);
    return builder.Build(file);
}

// Copies the parse faults, then builds a throwaway tree just for the faults the builder adds. Data
// assets have no tree, so theirs end with parsing. Nothing is stored in `trees_`.
void ContentLibrary::Check(const std::string& path, ContentFaults& faults) {
    std::shared_ptr<const ParsedFile> file = Parse(path);
    faults.insert(faults.end(), file->faults.begin(), file->faults.end());
    if (!file->document || file->document->kind == DocumentKind::Data) return;
    BuildTree(file, faults);
}

// Looks up under the lock, builds without it, then locks again to store. The result is stored
// before faults are thrown, so the next call fails from the cache.
std::shared_ptr<const ObjectTemplate> ContentLibrary::LoadTree(const AssetRef& ref, DocumentKind kind) {
    {
        std::lock_guard lock(mutex_);
        auto found = trees_.find(ref.path);
        if (found != trees_.end()) {
            ContentError::ThrowIfAny(found->second.faults);
            return found->second.tree;
        }
    }
    std::shared_ptr<const ParsedFile> file = Parse(ref.path);
    BuiltTree built;
    built.faults = file->faults;
    // A file with parse faults is not built, so the error reports those rather than their
    // consequences.
    if (file->document && built.faults.empty()) {
        // Asking for a scene and finding a template gives "expected a scene, found a template" at
        // "/type".
        if (file->document->kind != kind) {
            built.faults.push_back(
                {ref.path, "/type",
                 std::string("expected ") + KindName(kind) + ", found " + KindName(file->document->kind)});
        } else if (std::optional<ObjectTemplate> tree = BuildTree(file, built.faults)) {
            built.tree = std::make_shared<const ObjectTemplate>(std::move(*tree));
        }
    }
    // Guarantees that a missing tree comes with at least one fault, so a null tree is not returned
    // as a success.
    if (!built.tree && built.faults.empty()) built.faults.push_back({ref.path, "", "not a content document"});
    // Copied before `built` is moved into the cache; the throw and the return below need them
    // afterwards.
    std::shared_ptr<const ObjectTemplate> tree = built.tree;
    ContentFaults faults = built.faults;
    {
        std::lock_guard lock(mutex_);
        trees_.emplace(ref.path, std::move(built));
    }
    ContentError::ThrowIfAny(faults);
    return tree;
}

std::shared_ptr<const ObjectTemplate> ContentLibrary::LoadTemplate(const AssetRef& ref) {
    return LoadTree(ref, DocumentKind::Template);
}

std::shared_ptr<const ObjectTemplate> ContentLibrary::LoadScene(const AssetRef& ref) {
    return LoadTree(ref, DocumentKind::Scene);
}

// Follows the same steps as `LoadTree`, with a record created from its registered type in place of
// a tree.
LoadedRecord ContentLibrary::LoadRecord(const AssetRef& ref) {
    {
        std::lock_guard lock(mutex_);
        auto found = records_.find(ref.path);
        if (found != records_.end()) {
            ContentError::ThrowIfAny(found->second.faults);
            return found->second.record;
        }
    }
    std::shared_ptr<const ParsedFile> file = Parse(ref.path);
    BuiltRecord built;
    built.faults = file->faults;
    if (file->document && built.faults.empty()) {
        const Document& doc = *file->document;
        if (doc.kind != DocumentKind::Data) {
            built.faults.push_back(
                {ref.path, "/type", std::string("expected a data asset, found ") + KindName(doc.kind)});
        } else {
            // The registered type creates the value, and the authored fields are then written over
            // it; fields the file leaves out keep what `createRecord` gave them.
            std::shared_ptr<void> value = doc.record->createRecord();
            ValueBinder::ApplyFields(doc.fields, value.get(), nullptr);
            built.record = {doc.record, std::move(value)};
        }
    }
    if (!built.record.value && built.faults.empty())
        built.faults.push_back({ref.path, "", "not a content document"});
    LoadedRecord record = built.record;
    ContentFaults faults = built.faults;
    {
        std::lock_guard lock(mutex_);
        records_.emplace(ref.path, std::move(built));
    }
    ContentError::ThrowIfAny(faults);
    return record;
}

// Guards the cast in `LoadData`: the value is held as a void pointer, so this comparison of names
// is what stops a record from being read as another type.
void ContentLibrary::CheckRecordType(const AssetRef& ref, const TypeInfo& type,
                                     const std::string& expected) const {
    if (type.name == expected) return;
    throw ContentError({ref.path, "/record", "the record is a " + type.name + ", not a " + expected});
}

}  // namespace platform
