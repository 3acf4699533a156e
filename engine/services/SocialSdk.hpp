#pragma once
// What the game needs from a social-network SDK: start-up, the report that the application was
// activated, and the notice that the SDK's own interface covers or uncovers the game. Handlers
// may be called on a thread other than the main thread.
#include <functional>
#include <string>

namespace velmora {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Starts the SDK with the application id, client token and options of its own settings.
    // `onHideUnity(shown)` tells whether the game is shown again (true) or covered (false).
    virtual void Init(std::string locale, std::function<void(bool shown)> onHideUnity, std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace velmora
