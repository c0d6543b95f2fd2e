/*
 * Registers the team record, lists which of its fields are read from content, and guards access to
 * the loaded warriors factory. That loaded pointer is not among the listed fields, so it stays
 * null until `SetWarriorsFactory` is called.
 */
#include "core/teams/team_data.h"

#include "platform/base/error.h"

SIEGEBALL_RECORD(Core::Teams::TeamData, "TeamData")

namespace Core::Teams {

void TeamData::Reflect(platform::TypeBuilder<TeamData>& type) {
    type.Field("_displayName", &TeamData::_displayName)
        .Field("_warriorsFactory", &TeamData::_warriorsFactory)
        .Field("_warriorIcon", &TeamData::_warriorIcon)
        .Field("_pointCollectingEffectItem", &TeamData::_pointCollectingEffectItem)
        .Field("_ballFactory", &TeamData::_ballFactory)
        .Required();
}

Bastions::Warriors::IWarriorsFactory& TeamData::WarriorsFactory() const {
    // Callers that can do without a factory should ask `HasWarriorsFactory()` first.
    if (_loadedWarriorsFactory == nullptr) {
        throw platform::MissingReferenceError("Team '" + _displayName + "' has no warriors factory loaded (" +
                                              _warriorsFactory.path + ")");
    }
    return *_loadedWarriorsFactory;
}

}  // namespace Core::Teams
