#include "game/ui/UILoader.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace velmora {

namespace {
constexpr float kHalfWay = 1.5f;  // seconds at half before the bar fills
}

void UILoader::OnEnable() { StartSequence(Fill()); }

Sequence UILoader::Fill() {
    if (load) load->fillAmount = 0.5f;
    if (percent) percent->SetText("50%");
    co_await Wait(kHalfWay);
    if (load) load->fillAmount = 1;
    // A full bar reads "100%".
    if (percent) percent->SetText("100%");
}

}  // namespace velmora
