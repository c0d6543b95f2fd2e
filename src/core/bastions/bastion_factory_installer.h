#pragma once

#include <memory>

#include "core/bastions/bastion_factory.h"
#include "platform/content/reflection.h"

namespace Core::Bastions {

/// Authored part of the composition root that makes the bastion factory; it has no fields.
struct BastionFactoryInstaller {
    static void Reflect(platform::TypeBuilder<BastionFactoryInstaller>& type);

    /// A new factory for that effects registry.
    std::unique_ptr<BastionFactory> Create(const FX::FXPlayer& fxPlayer) const;
};

}  // namespace Core::Bastions
