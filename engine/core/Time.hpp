#pragma once
// Time as game code reads it. Scaled time stops while the time scale is 0; so do
// scaled waits and physics steps. Inside FixedUpdate, deltaTime is the fixed step.
namespace velmora {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();               // scaled seconds since start
    static double timeAsDouble();
    static float timeSinceLevelLoad();  // scaled seconds since the active scene loaded
    static float realtimeSinceStartup();
    static unsigned long long frameCount();
};

}  // namespace velmora
