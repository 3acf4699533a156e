#pragma once
// A short notice over every screen, on a canvas that outlasts scene loads: where an F12
// screenshot went, and that a purchase paid in an earlier run (or restored) has been credited.
#include <filesystem>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Text;
struct ProductReward;

class UINotice : public Component {
public:
    static constexpr float kScreenshotSeconds = 2.5f;
    static constexpr float kPurchaseSeconds = 3.5f;

    Ref<GameObject> banner;
    Ref<Text> label;

    // "Screenshot saved to ~/.local/share/velmora/screenshots/velmora-….png"
    static std::string ScreenshotLine(const std::filesystem::path& file);
    // "Purchase from an earlier visit credited: +5,000 coins"
    static std::string PurchaseLine(const ProductReward& reward);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(std::string line, float seconds);

private:
    Delegate<std::filesystem::path> screenshotSubscription_;
    Delegate<const ProductReward&> purchaseSubscription_;
    float hideIn_ = 0;  // real seconds
};

}  // namespace velmora
