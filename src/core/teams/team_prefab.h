/*
 * Wraps one `TeamData` as a loadable asset, held by value, so copying the prefab gives the copy
 * its own team data.
 */
#pragma once

#include "core/teams/team_data.h"
#include "platform/content/reflection.h"

namespace Core::Teams {

/// Data asset describing one side (`assets/data/teams/*.json`).
class TeamPrefab {
public:
    static void Reflect(platform::TypeBuilder<TeamPrefab>& type);

    Teams::TeamData& TeamData() { return _teamData; }
    const Teams::TeamData& TeamData() const { return _teamData; }

private:
    Teams::TeamData _teamData;
};

}  // namespace Core::Teams
