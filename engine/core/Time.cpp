/*
 * Gives game code read access to the current engine's clock, and passes time scale and pause holds
 * on to it. Each call looks the engine up afresh, so nothing is cached between engines or frames.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace velmora {
namespace {
Clock& clock() { return Engine::Instance().clock(); }
}  // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    return static_cast<float>(c.inFixedStep ? Clock::fixedDeltaTime : c.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(clock().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Clock::fixedDeltaTime); }
float Time::timeScale() { return clock().timeScale; }
// Negative scales become 0, so scaled time can stand still but not run backwards.
void Time::SetTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
void Time::HoldPause(std::string_view holder) { clock().pause.Hold(holder); }
void Time::ReleasePause(std::string_view holder) {
    // A holder may let go while the process ends, after the engine has gone.
    if (Engine* engine = Engine::Current()) engine->clock().pause.Release(holder);
}
bool Time::isPaused() { return clock().pause.paused(); }
bool Time::IsPausedBy(std::string_view holder) { return clock().pause.IsHeldBy(holder); }
// Narrowing costs precision as time grows: near 100000 s a float moves in steps of about 0.008 s.
// timeAsDouble skips the narrowing.
float Time::time() { return static_cast<float>(clock().time); }
double Time::timeAsDouble() { return clock().time; }
// Subtracts before narrowing, so the result stays fine-grained late in a long run.
float Time::timeSinceLevelLoad() { return static_cast<float>(clock().time - clock().levelLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
unsigned long long Time::frameCount() { return clock().frameCount; }

}  // namespace velmora
