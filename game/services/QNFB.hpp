#pragma once
// Start-up of the social-network SDK: initializes it (or reports the activation when it already
// is), and pauses the game while the SDK's own interface covers it. The SDK answers on its own
// thread; the answers are applied in Update, on the main thread. A plain scene component.
#include <atomic>
#include <memory>

#include "engine/core/Component.hpp"

namespace velmora {

class SocialSdk;

class QNFB : public Component {
public:
    static constexpr const char* kLocale = "en_US";
    static constexpr const char* kPauseHolder = "social sdk";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the SDK's notifications reach; shared with its handlers, so a late one finds it.
    struct Notices {
        std::atomic<bool> initDone{false};
        std::atomic<int> shown{-1};  // -1 nothing new, 0 covered, 1 shown again
    };

private:
    void InitCallback();
    void OnHideUnity(bool isGameShown);

    std::shared_ptr<SocialSdk> sdk_;
    std::shared_ptr<Notices> notices_ = std::make_shared<Notices>();
};

}  // namespace velmora
