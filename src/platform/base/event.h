#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

/// Identifies one subscription to an `Event`; zero is never handed out, and no two
/// subscriptions (to any events) share a token.
using SubscriptionToken = std::uint64_t;

namespace detail {
inline std::atomic<SubscriptionToken> lastSubscriptionToken{0};
}  // namespace detail

/// Multicast list of callbacks. Handlers may subscribe or unsubscribe (themselves or others)
/// while the event is being raised: removed handlers are not called again, added ones are
/// first called on the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    /// A copy has the same handlers, under the same tokens, and its own list.
    Event(const Event& other) : list_(std::make_shared<List>(List{other.list_->entries, 0, true})) {}
    Event& operator=(const Event& other) {
        if (this != &other) Replace(std::make_shared<List>(List{other.list_->entries, 0, true}));
        return *this;
    }
    Event(Event&& other) noexcept : list_(std::exchange(other.list_, std::make_shared<List>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) Replace(std::exchange(other.list_, std::make_shared<List>()));
        return *this;
    }
    ~Event() { list_->alive = false; }

    SubscriptionToken Subscribe(Handler handler) {
        const SubscriptionToken token = ++detail::lastSubscriptionToken;
        list_->entries.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Unsubscribe(SubscriptionToken token) {
        if (token == 0) return;
        for (auto& entry : list_->entries) {
            if (entry.token == token) entry.token = 0;
        }
        Compact(*list_);
    }

    void Clear() {
        for (auto& entry : list_->entries) entry.token = 0;
        Compact(*list_);
    }

    bool Empty() const { return Count() == 0; }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : list_->entries) n += entry.token != 0 ? 1 : 0;
        return n;
    }

    /// Safe when a handler deletes the event (or what owns it): the remaining handlers are
    /// then not called.
    void Raise(Args... args) {
        // Held here, so that the list outlives this event if a handler deletes it.
        const std::shared_ptr<List> list = list_;
        ++list->raising;
        struct Guard {
            List& list;
            ~Guard() {
                --list.raising;
                Compact(list);
            }
        } guard{*list};
        const std::size_t count = list->entries.size();
        for (std::size_t i = 0; i < count && list->alive; ++i) {
            if (list->entries[i].token == 0) continue;
            // Shared, not copied: the handler keeps its own state between raises, and stays
            // alive if it unsubscribes itself mid-call.
            const std::shared_ptr<Handler> handler = list->entries[i].handler;
            (*handler)(args...);
        }
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        SubscriptionToken token;
        std::shared_ptr<Handler> handler;
    };
    struct List {
        std::vector<Entry> entries;
        int raising = 0;
        /// False once the event that owned the list is gone (or was assigned another list).
        bool alive = true;
    };

    static void Compact(List& list) {
        if (list.raising > 0) return;
        std::erase_if(list.entries, [](const Entry& e) { return e.token == 0; });
    }
    void Replace(std::shared_ptr<List> list) {
        list_->alive = false;
        list_ = std::move(list);
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace platform
