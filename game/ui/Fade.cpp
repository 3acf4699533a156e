#include "game/ui/Fade.hpp"

#include "game/core/Motion.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/ui/IFade.hpp"

namespace velmora {

namespace {
// The fade's clock: the same scene-relative time for every step of one fade.
float Now() { return Time::timeSinceLevelLoad(); }

// The new scene is built at the end of the frame that allowed the switch, and its fade starts
// at the beginning of the next one; anything later belongs to another load.
constexpr unsigned long long kHandOverFrames = 2;
}  // namespace

IFade* Fade::fade() const { return gameObject().GetComponent<IFade>(); }

void Fade::Start() {
    if (!instance) instance = this;
    float uncoverTime = 0;
    if (TakeHandOver(uncoverTime)) {
        cutoutRange = 1;
        Apply();
        FadeOut(uncoverTime);
        return;
    }
    Apply();
}

void Fade::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void Fade::HandOverToNextScene(std::string_view scene, float time) {
    handOver_ = HandOver{std::string(scene), time, Time::frameCount()};
}

bool Fade::TakeHandOver(float& time) {
    if (!handOver_) return false;
    const HandOver handOver = *handOver_;
    const unsigned long long now = Time::frameCount();
    if (now < handOver.frame || now > handOver.frame + kHandOverFrames) {
        handOver_.reset();  // that load never reached a scene with a fade
        return false;
    }
    if (gameObject().scene().name() != handOver.scene) return false;
    handOver_.reset();
    time = handOver.time;
    return true;
}

void Fade::Apply() {
    if (IFade* cover = fade()) cover->SetRange(cutoutRange);
}

SequenceHandle Fade::FadeIn(float time, Action action) {
    running_.Stop();
    running_ = StartSequence(Cover(motion::FadeSeconds(time), std::move(action)));
    return running_;
}

SequenceHandle Fade::FadeOut(float time, Action action) {
    running_.Stop();
    running_ = StartSequence(Uncover(motion::FadeSeconds(time), std::move(action)));
    return running_;
}

// From where the cover stands now, so a fade that starts half covered takes half the time.
Sequence Fade::Cover(float time, Action action) {
    const float end = Now() + time * (1 - cutoutRange);
    while (Now() <= end) {
        cutoutRange = time > 0 ? std::clamp(1 - (end - Now()) / time, 0.0f, 1.0f) : 1.0f;
        Apply();
        co_await EndOfFrame();
    }
    cutoutRange = 1;
    Apply();
    action();
}

Sequence Fade::Uncover(float time, Action action) {
    const float end = Now() + time * cutoutRange;
    while (Now() <= end) {
        cutoutRange = time > 0 ? std::clamp((end - Now()) / time, 0.0f, 1.0f) : 0.0f;
        Apply();
        co_await EndOfFrame();
    }
    cutoutRange = 0;
    Apply();
    action();
}

// These two run on the caller's component, which may outlive this one.
Sequence Fade::FadeInToOut(float time) {
    Ref<Fade> self(this);
    FadeIn(time);
    co_await Wait(motion::FadeSeconds(time) + 0.1f);
    if (self) self->FadeOut(time);
}

Sequence Fade::FadeOutToIn(float time) {
    Ref<Fade> self(this);
    FadeOut(time);
    co_await Wait(motion::FadeSeconds(time) + 0.1f);
    if (self) self->FadeIn(time);
}

}  // namespace velmora
