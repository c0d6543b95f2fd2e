#pragma once

#include <cstddef>
#include <deque>

#include "platform/base/ref.h"

namespace platform {

class SceneObject;
class World;

/// The loose pieces of broken fracture bodies in one world: `world.Service<FracturePieces>()`.
/// Keeps at most `MaxPieces` alive: making more removes the oldest first.
class FracturePieces {
public:
    static constexpr std::size_t kDefaultMaxPieces = 128;

    explicit FracturePieces(World& world);

    std::size_t MaxPieces() const { return maxPieces_; }
    void SetMaxPieces(std::size_t count);
    /// Pieces still in the scene.
    std::size_t LiveCount();

    /// Takes a new piece in, removing the oldest ones if the cap would be passed.
    void Add(SceneObject& piece);

private:
    void Forget();
    void Trim(std::size_t keep);

    World& world_;
    std::size_t maxPieces_ = kDefaultMaxPieces;
    std::deque<Ref<SceneObject>> pieces_;
};

}  // namespace platform
