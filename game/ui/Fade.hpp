#pragma once
// The screen-covering fade that scene changes run under. It drives the IFade cover on its own
// object through `cutoutRange` (0 clear, 1 covered), on the time since the scene was loaded.
//
// Every scene holds its own fade (see BuildFade); the first one to start registers as
// `instance`, and a destroyed one counts as none, so the fade of a newly loaded scene takes over.
// A load that switches scenes under the cover hands the uncovering over to the next scene: the
// new scene's fade starts fully covered and uncovers itself, so the player never sees the
// switch and the old scene's fade can go with its scene.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class IFade;

class Fade : public Component {
public:
    static inline Ref<Fade> instance;

    float cutoutRange = 0;  // 0 leaves the screen clear, 1 covers it

    // The cover on this object, or none.
    IFade* fade() const;

    // Covers the screen over `time` seconds (less when it starts part covered), then calls
    // `action`. Stops any fade already running on this object first.
    SequenceHandle FadeIn(float time, Action action = {});
    // Uncovers the screen likewise.
    SequenceHandle FadeOut(float time, Action action = {});
    // Sequences for the caller to run: cover, hold, and start uncovering. FadeInToOut ends as
    // soon as the uncovering has begun, so a caller waiting on it resumes under a full cover.
    Sequence FadeInToOut(float time);
    Sequence FadeOutToIn(float time);

    // Called by a scene load that switches to `scene` under the cover: the first fade that
    // starts in that scene within the next frames begins covered and uncovers over `time`.
    static void HandOverToNextScene(std::string_view scene, float time);

    void Start() override;
    void OnDestroy() override;

private:
    struct HandOver {
        std::string scene;
        float time = 0;
        unsigned long long frame = 0;
    };
    static inline std::optional<HandOver> handOver_;

    Sequence Cover(float time, Action action);
    Sequence Uncover(float time, Action action);
    void Apply();
    bool TakeHandOver(float& time);

    SequenceHandle running_;
};

}  // namespace velmora
