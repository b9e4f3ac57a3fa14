// A class-wide event of the ad layer: handlers subscribe for a token, and every call reaches
// each of them in subscription order (the native dialog's answers, the videos' rewards).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace rt {

template <class... Args> class Subscribers {
public:
    using Handler = std::function<void(Args...)>;
    int subscribe(Handler h) {
        subs_.push_back({next_, std::move(h)});
        return next_++;
    }
    void unsubscribe(int token) {
        for (size_t i = 0; i < subs_.size(); ++i)
            if (subs_[i].token == token) {
                subs_.erase(subs_.begin() + long(i));
                return;
            }
    }
    size_t size() const { return subs_.size(); }
    void call(Args... args) const {
        auto copy = subs_;  // a handler may unsubscribe while it runs
        for (auto& s : copy) s.h(args...);
    }

private:
    struct Sub { int token; Handler h; };
    std::vector<Sub> subs_;
    int next_ = 1;
};

}  // namespace rt
