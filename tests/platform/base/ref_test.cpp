/*
 * Checks that Ref, a non-owning handle, reads empty once its target is destroyed, whichever static
 * type it was made through. The tests own the targets themselves and so choose the moment of
 * destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/ref.h"

namespace platform {
namespace {

struct Damageable {
    virtual ~Damageable() = default;
    virtual int Health() const = 0;
};

// The interface sits second in the base list, so a Damageable* differs from the Object*.
class Tower : public Object, public Damageable {
public:
    explicit Tower(int health) : health_(health) {}
    int Health() const override { return health_; }

private:
    int health_;
};

class NotAnObject : public Damageable {
public:
    int Health() const override { return 1; }
};

TEST(Ref, ReadsEmptyOnceTheTargetIsGone) {
    auto tower = std::make_unique<Tower>(5);
    Ref<Tower> ref(tower.get());
    Ref<Damageable> asInterface(tower.get());
    const Ref<Object> asObject = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(asInterface->Health(), 5);
    EXPECT_EQ(asInterface.Get(), static_cast<Damageable*>(tower.get()));
    EXPECT_EQ(asObject.Get(), static_cast<Object*>(tower.get()));
    tower.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(asInterface.Get(), nullptr);
    EXPECT_EQ(asObject.Get(), nullptr);
    // Get reports a dead target as null, while Value and the arrow operator throw instead of
    // handing out a dangling pointer.
    EXPECT_THROW(ref.Value(), MissingReferenceError);
    EXPECT_THROW((void)asInterface->Health(), MissingReferenceError);
}

TEST(Ref, AReusedSlotDoesNotReviveOldReferences) {
    std::vector<Ref<Tower>> old;
    for (int i = 0; i < 10; ++i) {
        // Each tower dies at the end of its iteration, so old holds ten dead references before the
        // first fresh tower exists.
        auto tower = std::make_unique<Tower>(i);
        old.emplace_back(tower.get());
    }
    // Every slot above was freed; new objects take them again.
    std::vector<std::unique_ptr<Tower>> fresh;
    for (int i = 0; i < 10; ++i) fresh.push_back(std::make_unique<Tower>(100 + i));
    for (const Ref<Tower>& ref : old) EXPECT_FALSE(ref);
    for (const auto& tower : fresh) EXPECT_EQ(Ref<Tower>(tower.get())->Health(), tower->Health());
}

TEST(Ref, EmptyAndForeignTargetsReadEmpty) {
    NotAnObject plain;
    // Being a Damageable is not enough: a target that is not also an Object reads empty even while
    // it is alive.
    const Ref<Damageable> foreign(&plain);
    EXPECT_FALSE(foreign);
    EXPECT_FALSE(Ref<Tower>());
    EXPECT_FALSE(Ref<Tower>(nullptr));
    EXPECT_TRUE(Ref<Tower>() == Ref<Tower>(nullptr));
    Tower tower(1);
    Ref<Tower> ref(&tower);
    EXPECT_TRUE(ref == &tower);
    ref.Reset();
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace platform
