/*
 * Runs a bastion made of parts: a garrison in the parts' spawnpoints, health averaged over the
 * parts, and an attack on another bastion. Initialize must come first, since it stores the
 * position, subscribes to part health and measures the bounds that Attack uses for the camera. An
 * attack starts every warrior except barrels and counts them off as they report done. Update then
 * drives the wait for the target's health to settle, after which the done callback runs. Other
 * objects hold callbacks into the bastion, so OnDestroy withdraws its subscriptions.
 */
#include "core/bastions/bastion.h"

#include <algorithm>

#include "core/bastions/attack_terms.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_health_stop_change_detector.h"
#include "core/bastions/bastion_part.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_projectile.h"
#include "core/camera_system/utils/camera_average_target.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/field_rules.h"
#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Bastions::Bastion, "Bastion")

namespace Core::Bastions {

/// Seconds between two samples of the attacked bastion's health.
constexpr float kHealthStopChangingTime = 2.0f;
/// Seconds after an attack's end before the camera anchor returns to the bastion.
constexpr float kCameraReturnDelay = 1.0f;
/// How far beyond the two bastions the battlefield reaches, sideways and below.
constexpr float kBattlefieldMargin = 4.0f;
/// How far over the taller bastion: an arrow rises at most 51.2 units over its attack point.
constexpr float kBattlefieldSky = 56.0f;

// Each rule and requirement binds to the field named just before it. The parts list may not be
// empty, as health is an average over it; rotation, threshold and warrior count may be left out.
void Bastion::Reflect(platform::TypeBuilder<Bastion>& type) {
    type.Field("_parts", &Bastion::_parts)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_cameraAverageTarget", &Bastion::_cameraAverageTarget)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_warriorsDefaultRotation", &Bastion::_warriorsDefaultRotation)
        .Field("_dieThreshold", &Bastion::_dieThreshold)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_initialWarriorsCount", &Bastion::_initialWarriorsCount)
        .Rule(platform::FieldRules::NotNegative);
}

Bastion::Bastion() = default;
Bastion::~Bastion() = default;

CameraSystem::CameraAnchor* Bastion::CameraAnchor() const {
    return _cameraAverageTarget.Get();
}

// Slots come in part order, then in each part's own order, and that decides which free one is
// taken first. Parts and slots gone from the scene are skipped, so the pointers returned are not
// null.
std::vector<BastionUnitSpawnpoint*> Bastion::GetAllSpawnpoints() const {
    std::vector<BastionUnitSpawnpoint*> spawnpoints;
    for (const platform::Ref<BastionPart>& partRef : _parts) {
        BastionPart* part = partRef.Get();
        if (part == nullptr) continue;
        for (const platform::Ref<BastionUnitSpawnpoint>& spawnpoint : part->Spawnpoints()) {
            if (BastionUnitSpawnpoint* slot = spawnpoint.Get()) spawnpoints.push_back(slot);
        }
    }
    return spawnpoints;
}

// Builds a fresh list on each call, so a slot emptied during a caller's loop does not disturb the
// loop itself.
std::vector<Warriors::IWarrior*> Bastion::Warriors() const {
    std::vector<Warriors::IWarrior*> warriors;
    for (BastionUnitSpawnpoint* slot : GetAllSpawnpoints()) {
        if (Warriors::IWarrior* warrior = slot->Warrior()) warriors.push_back(warrior);
    }
    return warriors;
}

BastionUnitSpawnpoint* Bastion::FindFreeSpawnpoint(WarriorType type) const {
    for (BastionUnitSpawnpoint* slot : GetAllSpawnpoints()) {
        if (!slot->IsBusy() && slot->Type() == type) return slot;
    }
    return nullptr;
}

bool Bastion::HasFreeSpawnpoints(WarriorType type) const {
    return FindFreeSpawnpoint(type) != nullptr;
}

// Does not return, and GetFreeSpawnpoint and AddWarrior rely on that: both dereference the slot
// right after this check.
void Bastion::ThrowNoFreeSpawnpoints() const {
    throw platform::ArgumentOutOfRangeError(
        "Bastion [" + GetObject().Name() +
        "] doesn't have free spawnpoints. Use HasFreeSpawnpoints() to check");
}

BastionUnitSpawnpoint& Bastion::GetFreeSpawnpoint(WarriorType type) const {
    BastionUnitSpawnpoint* slot = FindFreeSpawnpoint(type);
    if (slot == nullptr) ThrowNoFreeSpawnpoints();
    return *slot;
}

// The position is stored before the bounds are measured, because a bastion without blocks falls
// back to it. One token is pushed per part, in part order, so that DropPartSubscriptions can pair
// them by index.
void Bastion::Initialize() {
    _position = GetObject().Position();
    _isAlive = true;
    // A second set-up replaces the first one's subscriptions rather than doubling them.
    DropPartSubscriptions();
    for (const platform::Ref<BastionPart>& partRef : _parts) {
        BastionPart& part = partRef.Value();
        part.Initialize();
        _partSubscriptions.push_back(
            part.HealthChanged.Subscribe([this](BastionPart& changed) { OnPartHealthChanged(changed); }));
    }
    MeasureBuiltBounds();
    if (auto* anchor = _cameraAverageTarget.Get()) _cameraAnchorHome = anchor->GetObject().Position();
}

std::vector<BastionUnitSpawnpoint*> Bastion::GetFreeSpawnpoints(WarriorType type) const {
    std::vector<BastionUnitSpawnpoint*> free;
    for (BastionUnitSpawnpoint* slot : GetAllSpawnpoints()) {
        if (!slot->IsBusy() && slot->Type() == type) free.push_back(slot);
    }
    return free;
}

// Takes each block as an unrotated box, its position plus and minus half its local scale, and
// grows one box around them all: a block at x = 3 with scale 2 covers 2 to 4. The top is then
// raised by the warrior headroom.
void Bastion::MeasureBuiltBounds() {
    bool any = false;
    for (const platform::Ref<BastionPart>& partRef : _parts) {
        const BastionPart* part = partRef.Get();
        if (part == nullptr) continue;
        for (const platform::Ref<BastionBlock>& blockRef : part->Blocks()) {
            const BastionBlock* block = blockRef.Get();
            if (block == nullptr) continue;
            const platform::SceneObject& object = block->GetObject();
            const platform::Bounds box{object.Position(), object.LocalScale() * 0.5f};
            if (any) {
                _builtBounds.Encapsulate(box);
            } else {
                // The first block replaces the bounds; encapsulating it would also keep what the
                // field held before, such as an earlier measurement.
                _builtBounds = box;
                any = true;
            }
        }
    }
    if (!any) {
        _builtBounds = {_position, {}};
        return;
    }
    const platform::Vec3 min = _builtBounds.Min();
    const platform::Vec3 max = _builtBounds.Max();
    _builtBounds = platform::Bounds::FromMinMax(min, {max.x, max.y + kWarriorHeadroom, max.z});
}

// Only the address is kept, so the player must live as long as the bastion uses it.
void Bastion::InitializeFXUser(const FX::FXPlayer& fxPlayer) {
    _fxPlayer = &fxPlayer;
}

// The slot is looked up first, so a full bastion throws before the warrior or any listener is
// touched. The token is stored beside its warrior, so that OnWarriorDied can find it and OnDestroy
// can withdraw it.
void Bastion::AddWarrior(Warriors::IWarrior& warrior) {
    BastionUnitSpawnpoint* slot = FindFreeSpawnpoint(warrior.WarriorType());
    if (slot == nullptr) ThrowNoFreeSpawnpoints();
    warrior.AttachToSpawnPoint(*slot, platform::Quat::Euler(_warriorsDefaultRotation));
    _warriorsCountChanged.Raise(*this);
    platform::Ref<Warriors::IWarrior> warriorRef(&warrior);
    const platform::SubscriptionToken token =
        warrior.Died().Subscribe([this](Warriors::IWarrior& died) { OnWarriorDied(died); });
    _diedSubscriptions.emplace_back(warriorRef, token);
}

// Drops the Died subscription and empties the warrior's slot before telling listeners that the
// count changed. The first loop must stop after its erase, which invalidates the iterator.
void Bastion::OnWarriorDied(Warriors::IWarrior& warrior) {
    for (auto it = _diedSubscriptions.begin(); it != _diedSubscriptions.end(); ++it) {
        if (it->first.Get() != &warrior) continue;
        warrior.Died().Unsubscribe(it->second);
        _diedSubscriptions.erase(it);
        break;
    }
    for (BastionUnitSpawnpoint* slot : GetAllSpawnpoints()) {
        if (slot->Warrior() != &warrior) continue;
        slot->Empty(&warrior);
        break;
    }
    _warriorsCountChanged.Raise(*this);
}

// ---- health ------------------------------------------------------------------------------

void Bastion::OnPartHealthChanged(BastionPart&) {
    // Recomputes the average over the whole list instead of applying a change: parts at 90 and 60
    // with a third one gone give 150 / 3 = 50.
    float sum = 0.0f;
    int count = 0;
    for (const platform::Ref<BastionPart>& partRef : _parts) {
        if (const BastionPart* part = partRef.Get()) sum += part->Health();
        ++count;  // a part gone from the scene counts as broken
    }
    const float health = count > 0 ? sum / static_cast<float>(count) : 0.0f;
    _health = health;
    // Health equal to the threshold already counts as dead. Both fields are set before the event,
    // so handlers that read them get the new values.
    _isAlive = health > _dieThreshold;
    _healthChanged.Raise(*this, health);
}

// Averages the vulnerable points of the parts not yet dead, so the point shifts as parts fall.
// With none left it returns the stored position, which also keeps GetAverageVector from dividing
// by zero.
platform::Vec3 Bastion::GetBastionAttackPoint() const {
    std::vector<platform::Vec3> points;
    for (const platform::Ref<BastionPart>& partRef : _parts) {
        const BastionPart* part = partRef.Get();
        if (part != nullptr && !part->IsDead()) points.push_back(part->VulnerablePosition());
    }
    if (points.empty()) return _position;
    return GetAverageVector(points);
}

platform::Vec3 Bastion::GetAverageVector(const std::vector<platform::Vec3>& vectors) {
    platform::Vec3 sum;
    for (const platform::Vec3& vector : vectors) sum = sum + vector;
    return sum / static_cast<float>(vectors.size());
}

// ---- attack ------------------------------------------------------------------------------

void Bastion::Attack(IBastion& bastion, const AttackTerms& attackTerms, AttackCallback attackStarted,
                     AttackCallback attackDone) {
    // Stays true until the first warrior finishes, so that the camera anchor is locked once per
    // attack.
    _isFirstAttack = true;
    if (auto* anchor = _cameraAverageTarget.Get()) {
        anchor->Unlock();
        WatchAttackedBastion(*anchor, bastion);
    }
    // Made before any warrior attacks, so that it exists when the last one reports done.
    _healthStopChangeDetector =
        std::make_shared<BastionHealthStopChangeDetector>(bastion, kHealthStopChangingTime);
    _onAttackDone = std::move(attackDone);
    for (Warriors::IWarrior* warrior : Warriors()) {
        if (warrior->WarriorType() == WarriorType::ExplosiveBarrel) continue;
        // Listed before its attack begins, so that a report made inside the Attack call still
        // finds the entry to erase.
        _attackingWarriors.emplace_back(warrior);
        // Held weakly: a warrior may report after this bastion has gone (a dead archer's body is
        // removed seconds later, and reports its open share then).
        const platform::Ref<Bastion> self(this);
        warrior->Attack(
            attackTerms,
            [self](Warriors::IWarrior& w, Warriors::IWarriorProjectile* p) {
                if (Bastion* alive = self.Get()) alive->OnAttackStart(w, p);
            },
            [self](Warriors::IWarrior& w, Warriors::IWarriorProjectile* p) {
                if (Bastion* alive = self.Get()) alive->OnAttackDone(w, p);
            });
    }
    if (attackStarted) attackStarted(*this);
    // A garrison of barrels only fires nothing, so no warrior will report done: the attack
    // goes straight to waiting for the attacked health to settle, as after the last shooter.
    if (_attackingWarriors.empty() && _isFirstAttack) {
        _isFirstAttack = false;
        if (auto* anchor = _cameraAverageTarget.Get()) anchor->Lock();
        platform::Log::Info("No warrior attacks: only explosive barrels");
        RequestHealthStopDetection();
    }
}

// Gives the anchor the attacked bastion's point, the side it lies on (1 for right or the same x,
// -1 for left) and a box around both bastions. With tops at y = 10 and 14 and the lower bottom at
// y = 0, that box runs from -4 to 14 + 56 = 70 in y; depth is not widened.
void Bastion::WatchAttackedBastion(CameraSystem::Utils::CameraAverageTarget& anchor,
                                   IBastion& attacked) const {
    // The attacked bastion as the fight view frames it between attacks: at its own anchor.
    const CameraSystem::CameraAnchor* attackedAnchor = attacked.CameraAnchor();
    const platform::Vec3 point = attackedAnchor != nullptr ? attackedAnchor->Position() : attacked.Position();
    platform::Bounds battlefield = _builtBounds;
    battlefield.Encapsulate(attacked.BuiltBounds());
    const platform::Vec3 lo = battlefield.Min();
    const platform::Vec3 hi = battlefield.Max();
    battlefield = platform::Bounds::FromMinMax({lo.x - kBattlefieldMargin, lo.y - kBattlefieldMargin, lo.z},
                                               {hi.x + kBattlefieldMargin, hi.y + kBattlefieldSky, hi.z});
    anchor.WatchFor(point, point.x >= _position.x ? 1.0f : -1.0f, battlefield);
}

// A report without a projectile gives the camera nothing to follow. A target added here is taken
// out again by OnAttackDone.
void Bastion::OnAttackStart(Warriors::IWarrior&, Warriors::IWarriorProjectile* projectile) {
    if (projectile == nullptr) return;
    if (auto* anchor = _cameraAverageTarget.Get()) anchor->Targets().emplace_back(&projectile->Transform());
}

// Counts one shooter off. The first to finish locks the camera anchor, a finished projectile
// leaves the camera's targets, and once the list is empty the wait for the attacked health begins.
void Bastion::OnAttackDone(Warriors::IWarrior& warrior, Warriors::IWarriorProjectile* projectile) {
    auto* anchor = _cameraAverageTarget.Get();
    if (_isFirstAttack && warrior.WarriorType() != WarriorType::ExplosiveBarrel) {
        if (anchor != nullptr) anchor->Lock();
        _isFirstAttack = false;
    }
    if (projectile != nullptr && anchor != nullptr) RemoveTarget(*anchor, projectile->Transform());
    const auto it =
        std::find_if(_attackingWarriors.begin(), _attackingWarriors.end(),
                     [&warrior](const platform::Ref<Warriors::IWarrior>& w) { return w.Get() == &warrior; });
    if (it != _attackingWarriors.end()) _attackingWarriors.erase(it);
    // Warriors whose object went away without reporting no longer hold the attack up.
    std::erase_if(_attackingWarriors,
                  [](const platform::Ref<Warriors::IWarrior>& w) { return w.Get() == nullptr; });
    platform::Log::Info("OnAttackDone: attacking warriors count: " +
                        std::to_string(_attackingWarriors.size()) + " \n " + GetAllAttackingWarriorsDebug());
    if (!_attackingWarriors.empty()) return;
    RequestHealthStopDetection();
}

// Matches by object identity and removes the first match; a target that is not listed changes
// nothing.
void Bastion::RemoveTarget(CameraSystem::Utils::CameraAverageTarget& anchor, platform::SceneObject& target) {
    auto& targets = anchor.Targets();
    const auto it =
        std::find_if(targets.begin(), targets.end(),
                     [&target](const platform::Ref<platform::SceneObject>& t) { return t.Get() == &target; });
    if (it != targets.end()) targets.erase(it);
}

// The detector is held only from Attack until the health has settled, so a request outside that
// span is dropped.
void Bastion::RequestHealthStopDetection() {
    platform::Log::Info("Requested health stop changing");
    if (_healthStopChangeDetector == nullptr) return;
    _healthStopChangeDetector->RequestStopDetection([this] { OnEnemyBastionHealthStopped(); });
}

std::string Bastion::GetAllAttackingWarriorsDebug() const {
    std::string text;
    for (const platform::Ref<Warriors::IWarrior>& warriorRef : _attackingWarriors) {
        if (const Warriors::IWarrior* warrior = warriorRef.Get())
            text += WarriorTypeName(warrior->WarriorType()) + "\n";
    }
    return text;
}

// Moving the detector out empties the field before the callback runs, so a new Attack started from
// inside it can store its own detector without this method clearing it afterwards.
void Bastion::OnEnemyBastionHealthStopped() {
    platform::Log::Info("Health not changed for time. On attack done invoking...");
    // The detector is running this callback: keep it alive until it returns.
    const std::shared_ptr<BastionHealthStopChangeDetector> detector = std::move(_healthStopChangeDetector);
    // A copy, because a new Attack from inside the callback would overwrite the stored function
    // while it is still running.
    AttackCallback onAttackDone = _onAttackDone;
    if (onAttackDone) onAttackDone(*this);
    if (auto* anchor = _cameraAverageTarget.Get())
        anchor->MoveDelayPosition(_cameraAnchorHome, kCameraReturnDelay);
}

void Bastion::Update() {
    if (_healthStopChangeDetector == nullptr) return;
    // The tick can end in OnEnemyBastionHealthStopped, which empties the field, so this second
    // owner keeps the detector alive until its Update returns.
    const std::shared_ptr<BastionHealthStopChangeDetector> detector = _healthStopChangeDetector;
    detector->Update(Time().deltaTime);
}

// ---- removal -----------------------------------------------------------------------------

void Bastion::DestroySelf() {
    try {
        GetWorld().Destroy(GetObject());
    } catch (const std::exception&) {
        // The bastion goes either way; a failed request leaves nothing to undo.
    }
    // Runs even when the request above failed. Each warrior is read from its slot before the slot
    // is emptied, since the pointer is still needed to remove it.
    for (BastionUnitSpawnpoint* slot : GetAllSpawnpoints()) {
        Warriors::IWarrior* warrior = slot->Warrior();
        if (warrior == nullptr) continue;
        slot->Empty(warrior);
        warrior->DestroySelf();
    }
}

// Token i belongs to part i, as Initialize pushed them; parts already gone are skipped. Clearing
// the list makes a repeated call do nothing, so both Initialize and OnDestroy can call it.
void Bastion::DropPartSubscriptions() {
    for (std::size_t i = 0; i < _partSubscriptions.size() && i < _parts.size(); ++i) {
        if (BastionPart* part = _parts[i].Get()) part->HealthChanged.Unsubscribe(_partSubscriptions[i]);
    }
    _partSubscriptions.clear();
}

void Bastion::OnDestroy() {
    // Parts and warriors may outlive the bastion by a frame; none may call back into it.
    DropPartSubscriptions();
    for (auto& [warriorRef, token] : _diedSubscriptions) {
        if (Warriors::IWarrior* warrior = warriorRef.Get()) warrior->Died().Unsubscribe(token);
    }
    _diedSubscriptions.clear();
}

}  // namespace Core::Bastions
