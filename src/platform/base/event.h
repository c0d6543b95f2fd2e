#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// Identifies one subscription to an `Event`; zero is never handed out.
using SubscriptionToken = std::uint64_t;

/// Multicast list of callbacks. Handlers may subscribe or unsubscribe (themselves or others)
/// while the event is being raised: removed handlers are not called again, added ones are
/// first called on the next raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionToken Subscribe(Handler handler) {
        const SubscriptionToken token = ++lastToken_;
        entries_.push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(SubscriptionToken token) {
        for (auto& entry : entries_) {
            if (entry.token == token) entry.token = 0;
        }
        Compact();
    }

    void Clear() {
        for (auto& entry : entries_) entry.token = 0;
        Compact();
    }

    bool Empty() const {
        for (const auto& entry : entries_) {
            if (entry.token != 0) return false;
        }
        return true;
    }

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
            // Copy: the handler may unsubscribe itself, which must not destroy it mid-call.
            Handler handler = entries_[i].handler;
            handler(args...);
        }
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        SubscriptionToken token;
        Handler handler;
    };

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> entries_;
    SubscriptionToken lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace platform
