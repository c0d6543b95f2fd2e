/*
 * Registers a content record without fields whose one job is to build a bastion factory around the
 * caller's effects player and hand over its ownership.
 */
#include "core/bastions/bastion_factory_installer.h"

SIEGEBALL_RECORD(Core::Bastions::BastionFactoryInstaller, "BastionFactoryInstaller")

namespace Core::Bastions {

void BastionFactoryInstaller::Reflect(platform::TypeBuilder<BastionFactoryInstaller>&) {
    // Nothing is authored.
}

std::unique_ptr<BastionFactory> BastionFactoryInstaller::Create(const FX::FXPlayer& fxPlayer) const {
    return std::make_unique<BastionFactory>(fxPlayer);
}

}  // namespace Core::Bastions
