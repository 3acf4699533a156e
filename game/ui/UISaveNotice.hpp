#pragma once
// The one line that tells the player their progress is not reaching the disk ("Progress can't be
// saved: disk full"), shown for as long as saving fails, and "Progress is saved again" for a few
// seconds once it works. Lives on a canvas that outlasts scene loads.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Text;

class UISaveNotice : public Component {
public:
    static constexpr float kRecoveredSeconds = 3;

    Ref<Text> label;
    Ref<GameObject> banner;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // The text for a saving state: the problem's line, or the all-clear for an empty problem.
    static std::string LineFor(const std::string& problem);

private:
    void OnSavingChanged(std::string problem);
    void Show(const std::string& line, bool forAWhile);

    Delegate<std::string> subscription_;
    float hideIn_ = 0;  // real seconds; 0 while the notice stays up (or is hidden)
};

}  // namespace velmora
