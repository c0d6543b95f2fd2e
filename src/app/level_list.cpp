/*
 * Pulls the level paths out of the parsed game scene. Read parses the file and hands the result to
 * Of, which refuses a faulty parse and otherwise lets Collect walk the object tree, looking fields
 * up by name and appending paths as it meets them.
 */
#include "app/level_list.h"

#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/content/document.h"
#include "platform/content/parsed_file.h"

namespace app {

namespace {

// The first field of that name wins; null means absent. The pointer reaches into `fields`, so it
// must not outlive them.
const platform::ContentValue* Field(const std::vector<platform::FieldValue>& fields,
                                    const std::string& name) {
    for (const platform::FieldValue& f : fields) {
        if (f.field != nullptr && f.field->name == name) return &f.value;
    }
    return nullptr;
}

// An object's own components come before its children, so the paths keep the document's order.
// Duplicates stay.
void Collect(const std::vector<platform::DocumentObject>& objects, std::vector<std::string>& scenes) {
    for (const platform::DocumentObject& object : objects) {
        for (const platform::DocumentComponent& component : object.components) {
            if (component.type == nullptr || component.type->name != "GameInstaller") continue;
            const platform::ContentValue* installer = Field(component.fields, "_levelSwitcherInstaller");
            const platform::ContentValue* list =
                installer != nullptr ? Field(installer->fields, "_scenes") : nullptr;
            if (list == nullptr) continue;
            for (const platform::ContentValue& entry : list->items) {
                // An entry without this field is skipped and later ones move up: with the second
                // of three missing, the third gets index 1.
                const platform::ContentValue* scene = Field(entry.fields, "_assetReference");
                if (scene != nullptr) scenes.push_back(scene->text);
            }
        }
        Collect(object.children, scenes);
    }
}

}  // namespace

std::vector<std::string> LevelList::Read(const std::filesystem::path& contentRoot) {
    platform::ContentLibrary library(contentRoot);
    return Of(*library.Parse(kGameScene));
}

std::vector<std::string> LevelList::Of(const platform::ParsedFile& gameScene) {
    if (!gameScene.Ok()) {
        // Three faults give the first one and 2 for the rest. An empty list needs the general
        // fault, as front() on it is undefined.
        throw platform::ContentError(gameScene.faults.empty()
                                         ? platform::ContentFault{kGameScene, "", "cannot be read"}
                                         : gameScene.faults.front(),
                                     gameScene.faults.empty() ? 0 : gameScene.faults.size() - 1);
    }
    std::vector<std::string> scenes;
    Collect(gameScene.document->objects, scenes);
    return scenes;
}

}  // namespace app
