#pragma once
// Time as game code reads it. Scaled time stops while the time scale is 0 or the game is
// paused; so do scaled waits, scaled tweens and physics steps, and every clock the game keeps
// from deltaTime. Real time, real-time waits and tweens that ignore the time scale run on.
// Inside FixedUpdate, deltaTime is the fixed step.
#include <string_view>

namespace velmora {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();  // as set; a pause leaves it as it is
    static void SetTimeScale(float scale);

    // The game is paused while any named holder holds it: `HoldPause("ad")` when the ad covers
    // the screen, `ReleasePause("ad")` when it has gone. Holding twice by one name is one hold;
    // releasing a name that holds nothing does nothing. Main thread only.
    static void HoldPause(std::string_view holder);
    static void ReleasePause(std::string_view holder);
    static bool isPaused();
    static bool IsPausedBy(std::string_view holder);
    static float time();               // scaled seconds since start
    static double timeAsDouble();
    static float timeSinceLevelLoad();  // scaled seconds since the active scene loaded
    static float realtimeSinceStartup();
    static unsigned long long frameCount();
};

}  // namespace velmora
