#include "game/ui/UISaveNotice.hpp"

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/UI.hpp"

namespace velmora {

std::string UISaveNotice::LineFor(const std::string& problem) {
    return problem.empty() ? "Progress is saved again" : "Progress can't be saved: " + problem;
}

void UISaveNotice::Awake() {
    DontDestroyOnLoad(gameObject());  // once woken: a tree moved while its scene is built would never wake
    subscription_ = Prefs::OnSavingChanged.Subscribe([this](std::string problem) { OnSavingChanged(std::move(problem)); });
}

void UISaveNotice::Start() {
    // A profile found read-only at start-up failed before this notice existed.
    if (!Prefs::Instance().savingWorks()) {
        Show(LineFor(Prefs::Instance().saveProblem()), false);
    } else if (banner) {
        banner->SetActive(false);
    }
}

void UISaveNotice::OnDestroy() { Prefs::OnSavingChanged.Unsubscribe(subscription_); }

void UISaveNotice::OnSavingChanged(std::string problem) { Show(LineFor(problem), problem.empty()); }

void UISaveNotice::Show(const std::string& line, bool forAWhile) {
    if (label) label->text = line;
    if (banner) banner->SetActive(true);
    hideIn_ = forAWhile ? kRecoveredSeconds : 0;
}

void UISaveNotice::Update() {
    if (hideIn_ <= 0) return;
    hideIn_ -= Time::unscaledDeltaTime();
    if (hideIn_ <= 0 && banner) banner->SetActive(false);
}

}  // namespace velmora
