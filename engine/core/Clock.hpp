#pragma once
// The engine's clocks, advanced once per frame, and the pause holders that stop them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Who holds the game paused (a modal card, an ad, the store sheet, the social SDK's cover), by
// name. Time stands still while anyone holds it; the same name held twice is one hold.
class PauseHolders {
public:
    void Hold(std::string_view holder) {
        if (!IsHeldBy(holder)) holders_.emplace_back(holder);
    }
    void Release(std::string_view holder) { std::erase(holders_, holder); }
    bool IsHeldBy(std::string_view holder) const {
        return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
    }
    bool paused() const { return !holders_.empty(); }
    const std::vector<std::string>& holders() const { return holders_; }

private:
    std::vector<std::string> holders_;
};

struct Clock {
    static constexpr double fixedDeltaTime = 0.02;

    double time = 0;               // scaled seconds since start
    double realtime = 0;           // real seconds since start
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double fixedTime = 0;          // scaled seconds simulated by physics steps
    double levelLoadTime = 0;      // `time` when the active scene was loaded
    double fixedAccumulator = 0;
    float timeScale = 1;           // as the game set it
    PauseHolders pause;
    unsigned long long frameCount = 0;
    unsigned long long fixedStepCount = 0;
    bool inFixedStep = false;

    // The scale time runs at this frame: 0 while the game is paused.
    float effectiveTimeScale() const { return pause.paused() ? 0 : timeScale; }
};

}  // namespace velmora
