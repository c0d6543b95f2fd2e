/*
 * Readies a bastion already placed in the level by running its `Initialize`, then returns that
 * same object; no new bastion is made.
 */
#include "core/bastions/bastion_factory.h"

#include "core/bastions/i_bastion.h"

namespace Core::Bastions {

IBastion& BastionFactory::CreatePlayerBastion(IBastion& playerBastionOnLevel) {
    playerBastionOnLevel.Initialize();
    return playerBastionOnLevel;
}

IBastion& BastionFactory::CreateEnemyBastion(IBastion& enemyBastionOnLevel) {
    enemyBastionOnLevel.Initialize();
    return enemyBastionOnLevel;
}

}  // namespace Core::Bastions
