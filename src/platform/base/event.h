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

    SubscriptionToken Subscribe(Handler handler) {
        const SubscriptionToken token = ++detail::lastSubscriptionToken;
        entries_.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Unsubscribe(SubscriptionToken token) {
        if (token == 0) return;
        for (auto& entry : entries_) {
            if (entry.token == token) entry.token = 0;
        }
        Compact();
    }

    void Clear() {
        for (auto& entry : entries_) entry.token = 0;
        Compact();
    }

    bool Empty() const { return Count() == 0; }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : entries_) n += entry.token != 0 ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        ++raising_;
        struct Guard {
            Event* self;
            ~Guard() {
                --self->raising_;
                self->Compact();
            }
        } guard{this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].token == 0) continue;
            // Shared, not copied: the handler keeps its own state between raises, and stays
            // alive if it unsubscribes itself mid-call.
            const std::shared_ptr<Handler> handler = entries_[i].handler;
            (*handler)(args...);
        }
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        SubscriptionToken token;
        std::shared_ptr<Handler> handler;
    };

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace platform
