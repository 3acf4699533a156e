/*
 * Keeps the locale and the hide handler under a mutex and posts start-up and hide events to the
 * worker, which calls the game's callbacks.
 */
#include "engine/services/DesktopSocialSdk.hpp"

namespace velmora {

void DesktopSocialSdk::Init(std::string locale, std::function<void(bool shown)> onHideUnity,
                            std::function<void()> onInitComplete) {
    {
        std::lock_guard lock(mutex_);
        locale_ = std::move(locale);
        onHide_ = std::move(onHideUnity);
    }
    worker_.Post([this, onInitComplete = std::move(onInitComplete)] {
        // onInitComplete is called whether or not both settings are filled in, so the caller has
        // to ask IsInitialized for the outcome.
        initialized_ = !settings_.appId.empty() && !settings_.clientToken.empty();
        if (onInitComplete) onInitComplete();
    });
}

std::string DesktopSocialSdk::locale() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void DesktopSocialSdk::DeliverHide(bool shown) {
    worker_.Post([this, shown] {
        std::function<void(bool)> handler;
        {
            std::lock_guard lock(mutex_);
            handler = onHide_;
        }
        if (handler) handler(shown);
    });
}

}  // namespace velmora
