#pragma once

namespace Core::BattleSystem {

/// The badge that tells, before an attack, whether the arrows will be explosive.
class IArrowTypeDisplay {
public:
    virtual ~IArrowTypeDisplay() = default;
    /// Shows the badge with the explosive or the ordinary arrow.
    virtual void Show(bool isExplosive) = 0;
    virtual void Hide() = 0;
};

}  // namespace Core::BattleSystem
