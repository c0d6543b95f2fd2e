/*
 * Registers the team asset's record type with `_teamData` as its one field.
 */
#include "core/teams/team_prefab.h"

SIEGEBALL_RECORD(Core::Teams::TeamPrefab, "TeamPrefab")

namespace Core::Teams {

void TeamPrefab::Reflect(platform::TypeBuilder<TeamPrefab>& type) {
    type.Field("_teamData", &TeamPrefab::_teamData);
}

}  // namespace Core::Teams
