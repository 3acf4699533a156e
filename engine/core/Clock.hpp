#pragma once
// The engine's clocks, advanced once per frame.

namespace velmora {

struct Clock {
    static constexpr double fixedDeltaTime = 0.02;

    double time = 0;               // scaled seconds since start
    double realtime = 0;           // real seconds since start
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double fixedTime = 0;          // scaled seconds simulated by physics steps
    double levelLoadTime = 0;      // `time` when the active scene was loaded
    double fixedAccumulator = 0;
    float timeScale = 1;
    unsigned long long frameCount = 0;
    unsigned long long fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace velmora
