// libFuzzer target for the content document loader: every input is read as a content file
// next to the good test fixtures (so that instances of their templates resolve), then built,
// instantiated and written back.
//
// Whatever the input, loading must report faults rather than crash, leak or hang; a document
// read without faults must build and write back to text that reads back equal. simdjson, which
// reads content, must take exactly the texts the JSON library's parser takes without faults (but
// for those it leaves to the library) and read them to the same values.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content_test_types.h"
#include "platform/content/content_library.h"
#include "platform/content/document_writer.h"
#include "platform/content/json_reader.h"
#include "platform/content/simd_json_parser.h"
#include "platform/content/value_binder.h"
#include "platform/time/headless_app.h"

namespace {

const std::string kRoot = std::string(SIEGEBALL_TEST_DATA) + "/content/good";

[[noreturn]] void Fail(const std::string& what, const std::string& detail) {
    std::fprintf(stderr, "document_fuzz: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

std::string Describe(const platform::ContentFaults& faults) {
    std::string text;
    for (const platform::ContentFault& f : faults) text += f.ToString() + "\n";
    return text;
}

void CheckReadersAgree(std::string_view text) {
    const platform::SimdJsonParser::Result fast =
        platform::SimdJsonParser::Parse(text, platform::JsonReader::kMaxDepth);
    platform::ContentFaults faults;
    const std::optional<platform::JsonTree> library =
        platform::JsonReader::ParseWithLibrary(text, "fuzz.json", faults);
    const bool libraryTakesIt = library.has_value() && faults.empty();
    if (!fast.libraryDecides && fast.tree.has_value() != libraryTakesIt) {
        Fail(fast.tree ? "simdjson takes a text the JSON library turns down"
                       : "simdjson turns down a text the JSON library takes",
             Describe(faults));
    }
    if (fast.tree && !libraryTakesIt)
        Fail("simdjson takes a text the JSON library turns down", Describe(faults));
    if (fast.tree && fast.tree->ToJson().dump() != library->ToJson().dump())
        Fail("simdjson reads other values than the JSON library", fast.tree->ToJson().dump());
}

void CheckWritesBackEqual(platform::ContentLibrary& library, const platform::Document& document) {
    const std::string text = platform::DocumentWriter::ToText(document);
    auto reread = library.ParseText("fuzz.json", text);
    if (!reread->Ok()) Fail("written document does not read back", text + "\n" + Describe(reread->faults));
    if (!(*reread->document == document)) Fail("written document reads back different", text);
}

void BuildAndInstantiate(platform::ContentLibrary& library,
                         const std::shared_ptr<const platform::ParsedFile>& file) {
    const platform::Document& document = *file->document;
    if (document.kind == platform::DocumentKind::Data) {
        std::shared_ptr<void> record = document.record->createRecord();
        platform::ValueBinder::ApplyFields(document.fields, record.get(), nullptr);
        return;
    }
    platform::ContentFaults faults;
    std::optional<platform::ObjectTemplate> tree = library.BuildTree(file, faults);
    if (!tree) return;
    if (!faults.empty()) Fail("a tree was built despite faults", Describe(faults));
    platform::HeadlessApp app;
    try {
        platform::SceneObject& copy = app.GetWorld().Instantiate(*tree);
        app.GetWorld().Destroy(copy);
    } catch (const std::exception&) {
        // A component constructor may throw (the test types have one that does).
    }
    app.Step(1);
    content_test::ProbeLog::Events().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReadersAgree(text);
    // A fresh library each time: its cache keeps every path asked for, even missing ones.
    platform::ContentLibrary library(kRoot);
    std::shared_ptr<const platform::ParsedFile> file = library.ParseText("fuzz.json", text);
    if (!file->Ok()) return 0;
    CheckWritesBackEqual(library, *file->document);
    BuildAndInstantiate(library, file);
    return 0;
}
