// Cost of content templates: reading, building and instantiating a 200-object template from
// a cold library (target 2 ms), and instantiating an already loaded 20-object template
// (target 50 us). The fixtures are written by the bench into a scratch content root.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_library.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace bench_content {

enum class Team { Blue, Red };

/// Roughly what a game component authors: a few numbers, a vector, a flag and a reference.
class Block : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Block>& type) {
        type.Field("mass", &Block::mass)
            .Field("size", &Block::size)
            .Field("fragile", &Block::fragile)
            .Field("team", &Block::team)
            .Field("anchor", &Block::anchor);
    }
    float mass = 1.0f;
    platform::Vec3 size{1, 1, 1};
    bool fragile = false;
    Team team = Team::Blue;
    platform::Ref<platform::SceneObject> anchor;
};

class Label : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Label>& type) {
        type.Field("text", &Label::text).Field("priority", &Label::priority);
    }
    std::string text;
    int priority = 0;
};

}  // namespace bench_content

SIEGEBALL_COMPONENT(bench_content::Block, "BenchBlock")
SIEGEBALL_COMPONENT(bench_content::Label, "BenchLabel")
SIEGEBALL_ENUM(bench_content::Team, {{"Blue", bench_content::Team::Blue}, {"Red", bench_content::Team::Red}})

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class ScratchContent {
public:
    ScratchContent() {
        std::string pattern = (fs::temp_directory_path() / "siegeball-bench-content-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~ScratchContent() { fs::remove_all(root_); }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// A root with `objects - 1` descendants in rows of ten, each with two components; every block
// points at its row's head, so that references are bound inside the copy.
void WriteTemplate(const fs::path& file, int objects) {
    auto object = [](int i) {
        Json o = {{"name", "Block " + std::to_string(i)},
                  {"id", "b" + std::to_string(i)},
                  {"position", {i % 10, i / 10, 0.5}},
                  {"rotation", {0, i * 3, 0}}};
        Json block = {{"type", "BenchBlock"},
                      {"fields",
                       {{"mass", 1.5 + i},
                        {"size", {1, 0.5, 1}},
                        {"fragile", i % 2 == 0},
                        {"team", i % 3 == 0 ? "Red" : "Blue"},
                        {"anchor", {{"ref", "b" + std::to_string(i - i % 10)}}}}}};
        Json label = {{"type", "BenchLabel"}, {"fields", {{"text", "block"}, {"priority", i}}}};
        o["components"] = Json::array({block, label});
        return o;
    };
    Json root = object(0);
    root["children"] = Json::array();
    for (int i = 1; i < objects;) {
        Json head = object(i++);
        head["children"] = Json::array();
        for (int k = 1; k < 10 && i < objects; ++k) head["children"].push_back(object(i++));
        root["children"].push_back(std::move(head));
    }
    std::ofstream(file) << Json{{"type", "template"}, {"root", root}}.dump(2);
}

std::size_t CountObjects(const platform::SceneObject& object) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) count += CountObjects(*object.Child(i));
    return count;
}

void BM_LoadAndInstantiate200(benchmark::State& state) {
    ScratchContent content;
    WriteTemplate(content.Root() / "big.json", 200);
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    for (auto _ : state) {
        platform::ContentLibrary library(content.Root());
        platform::SceneObject& copy = world.Instantiate(*library.LoadTemplate({"big.json"}));
        state.PauseTiming();
        if (CountObjects(copy) != 200) state.SkipWithError("the template did not build 200 objects");
        world.Destroy(copy);
        app.Step(1);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(content.Root() / "big.json"));
}
BENCHMARK(BM_LoadAndInstantiate200)->Unit(benchmark::kMillisecond);

// The three steps of the cold load above, apart: parsing the text into a document, building
// the tree, instantiating it.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_Parse200(benchmark::State& state) {
    ScratchContent content;
    WriteTemplate(content.Root() / "big.json", 200);
    platform::ContentLibrary library(content.Root());
    const std::string text = ReadFile(content.Root() / "big.json");
    for (auto _ : state) benchmark::DoNotOptimize(library.ParseText("big.json", text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse200)->Unit(benchmark::kMillisecond);

// The JSON library's own parse of the same text into its document tree, for comparison:
// BM_Parse200 reads the text with simdjson into a compact tree and then reads that
// into the document.
void BM_JsonLibraryParse200(benchmark::State& state) {
    ScratchContent content;
    WriteTemplate(content.Root() / "big.json", 200);
    const std::string text = ReadFile(content.Root() / "big.json");
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonLibraryParse200)->Unit(benchmark::kMillisecond);

void BM_Build200(benchmark::State& state) {
    ScratchContent content;
    WriteTemplate(content.Root() / "big.json", 200);
    platform::ContentLibrary library(content.Root());
    auto parsed = library.Parse("big.json");
    for (auto _ : state) {
        platform::ContentFaults faults;
        benchmark::DoNotOptimize(library.BuildTree(parsed, faults));
    }
}
BENCHMARK(BM_Build200)->Unit(benchmark::kMillisecond);

void BM_InstantiateLoaded200(benchmark::State& state) {
    ScratchContent content;
    WriteTemplate(content.Root() / "big.json", 200);
    platform::ContentLibrary library(content.Root());
    auto tree = library.LoadTemplate({"big.json"});
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    for (auto _ : state) {
        platform::SceneObject& copy = world.Instantiate(*tree);
        state.PauseTiming();
        world.Destroy(copy);
        app.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLoaded200)->Unit(benchmark::kMillisecond);

void BM_InstantiateLoaded20(benchmark::State& state) {
    ScratchContent content;
    WriteTemplate(content.Root() / "small.json", 20);
    platform::ContentLibrary library(content.Root());
    auto tree = library.LoadTemplate({"small.json"});
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    std::vector<platform::SceneObject*> copies;
    for (auto _ : state) {
        copies.push_back(&world.Instantiate(*tree));
        if (copies.size() < 256) continue;
        // Clearing away the copies is not part of the cost being measured.
        state.PauseTiming();
        for (platform::SceneObject* copy : copies) world.Destroy(*copy);
        copies.clear();
        app.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLoaded20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
