/*
 * Tracks how much of a bastion part still stands and turns it into a health value. `Initialize`
 * sets up the blocks and subscribes to their destruction; from then on `Update` keeps starting a
 * sweep coroutine in which the blocks measure themselves. A block's `Destructed` event, or the
 * sweep finding its object gone, leads to `RecalculateHealth`, which raises `HealthChanged`.
 */
#include "core/bastions/bastion_part.h"

#include <algorithm>

#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/debugging/debug_drawer.h"
#include "platform/base/error.h"
#include "platform/content/content_check.h"
#include "platform/content/field_rules.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/debug_lines.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Bastions::BastionPart, "BastionPart")

namespace Core::Bastions {
namespace {

constexpr float kSweepSphereRadius = 0.8f;
constexpr float kSweepSphereSeconds = 0.01f;

}  // namespace

void BastionPart::Reflect(platform::TypeBuilder<BastionPart>& type) {
    // A part with no blocks has no health to speak of: it is refused as content.
    type.Field("_vulnerablePosition", &BastionPart::_vulnerablePosition)
        .Required()
        .Field("_unitSpawnpoints", &BastionPart::_unitSpawnpoints)
        .Field("_blocks", &BastionPart::_blocks)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_dieThreshold", &BastionPart::_dieThreshold)
        .Rule(platform::FieldRules::NotNegative);
    type.Check([](const BastionPart&, const platform::ContentCheck& check) {
        // `Initialize` holds the part's own body kinematic and fails without one.
        if (check.Object().GetComponent<platform::RigidBody>() == nullptr)
            check.Fault("", "needs a RigidBody on its own object");
    });
}

platform::Vec3 BastionPart::VulnerablePosition() const {
    if (const platform::SceneObject* point = _vulnerablePosition.Get()) return point->Position();
    return GetObject().Position();
}

void BastionPart::Initialize() {
    if (_blocks.empty())
        throw platform::ArgumentError("Bastion part '" + GetObject().Name() + "' has no blocks");
    _health = 1.0f;
    // Both vectors run parallel to `_blocks`, so a block's index also finds its token and its lost
    // flag.
    _blockSubscriptions.assign(_blocks.size(), 0);
    _blockLost.assign(_blocks.size(), false);
    for (std::size_t i = 0; i < _blocks.size(); ++i) {
        BastionBlock* block = _blocks[i].Get();
        if (block == nullptr) {
            // A reference that is empty from the start counts as destructed: two missing out of
            // ten begin the part at 0.8.
            _blockLost[i] = true;
            continue;
        }
        block->Initialize();
        _blockSubscriptions[i] =
            block->Destructed.Subscribe([this](BastionBlock& b) { OnBlockDestructed(b); });
    }
    auto* body = GetComponent<platform::RigidBody>();
    if (body == nullptr) {
        throw platform::MissingReferenceError("The RigidBody component cannot be found on bastion part '" +
                                              GetObject().Name() + "'");
    }
    _partRigidbody.Reset(body);
    body->SetIsKinematic(true);
    // Comes after the loop so that the first `HealthChanged` carries a complete count. On a first
    // call `IsInitialized()` is still false while its listeners run.
    RecalculateHealth();
    _isInitialized = true;
}

void BastionPart::Update() {
    // Set again on every update, so a change to a dynamic body lasts no longer than until the next
    // one.
    if (platform::RigidBody* body = _partRigidbody.Get()) body->SetIsKinematic(true);
    if (_isInitialized && !_isCheckCoroutineRunning) StartSequence(CheckBlockDestructionCoroutine());
}

platform::Sequence BastionPart::CheckBlockDestructionCoroutine() {
    _isCheckCoroutineRunning = true;
    for (std::size_t i = 0; i < _blocks.size(); ++i) {
        BastionBlock* block = _blocks[i].Get();
        if (block == nullptr) {
            // Its object went away without being measured out: it stands no more either.
            if (i < _blockLost.size() && !_blockLost[i]) {
                // Flagged before the recount, which reads this flag. It also keeps later sweeps
                // from handling the same loss again.
                _blockLost[i] = true;
                // Still subscribed: it had not counted as destructed yet, so the health falls.
                if (_blockSubscriptions[i] != 0) RecalculateHealth();
            }
            continue;
        }
        if (block->IsDestroyed()) continue;
        const platform::Color color = block->IsDestructed() ? platform::Color{1.0f, 0.0f, 0.0f, 1.0f}
                                                            : platform::Color{0.0f, 1.0f, 0.0f, 1.0f};
        DebugDrawer::DebugWireSphere(GetWorld().Service<platform::DebugLines>(),
                                     block->GetObject().Position(), color, kSweepSphereRadius,
                                     kSweepSphereSeconds, true);
        block->UpdateForDestruct();
        // Yields only after a measured block: five standing blocks take five frames, while empty
        // and destroyed entries are passed over within the same frame.
        co_await platform::EndOfFrame();
    }
    _isCheckCoroutineRunning = false;
}

void BastionPart::OnBlockDestructed(BastionBlock& block) {
    for (std::size_t i = 0; i < _blocks.size() && i < _blockSubscriptions.size(); ++i) {
        if (_blocks[i].Get() != &block) continue;
        // Dropping the subscription makes the block report once, and the zeroed token tells the
        // sweep that this loss is already in the health should the object vanish later.
        block.Destructed.Unsubscribe(_blockSubscriptions[i]);
        _blockSubscriptions[i] = 0;
        break;
    }
    RecalculateHealth();
}

void BastionPart::RecalculateHealth() {
    // An empty part is refused by `Initialize` and by the content checks; 0 here, not a division.
    float h = 0.0f;
    if (!_blocks.empty()) {
        int destructed = 0;
        for (std::size_t i = 0; i < _blocks.size(); ++i) {
            const BastionBlock* block = _blocks[i].Get();
            // A lost block has an empty reference and can't be asked, so only its flag brings it
            // into the count.
            const bool lost = i < _blockLost.size() && _blockLost[i];
            if (lost || (block != nullptr && block->IsDestructed())) ++destructed;
        }
        const float r = static_cast<float>(destructed) / static_cast<float>(_blocks.size());
        h = 1.0f - std::min(r, 1.0f);
    }
    // Snaps a nearly fallen part to exactly 0. With the default threshold of 0.1, one block left
    // of twelve gives about 0.083 and so 0, while two left give about 0.167 and stay.
    if (h <= _dieThreshold) h = 0.0f;
    _health = h;
    HealthChanged.Raise(*this);
}

}  // namespace Core::Bastions
