#pragma once
// The cross-promotion banner: a picture of another game drawn in a corner over every screen,
// opening that game's page when tapped. Its links and picture come from a local setting
// (cross_promotion.json in the data folder: no download on desktop). The banner is kept only
// when its file decodes as a picture of a sane size, and a tap opens only https and store links.
// A single instance that survives scene loads.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class Bitmap;
class RawImage;

enum class CrossPromotionPosition { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

// What cross_promotion.json says: the two links, the banner's size in screen pixels, its corner
// and whether it shows at once.
struct CrossPromotionSetting {
    std::string clickUrl;
    std::string image;
    Vector2 size;
    CrossPromotionPosition position = CrossPromotionPosition::BottomRight;
    bool show = true;
};

class QNPROMO : public Component {
public:
    static inline Ref<QNPROMO> instance;
    static constexpr const char* kSettingFile = "cross_promotion.json";
    static constexpr float kMargin = 10;
    static constexpr int kMaxBannerSide = 2048;  // pixels of the picture file
    static constexpr int kSortOrder = 950;       // above the screens, below the fade and the ads

    std::string CrossPromotionUrl;
    std::string ImageUrl;
    std::shared_ptr<const Bitmap> TextureLoaded;
    bool canShow = false;
    Vector2 size;  // screen pixels
    CrossPromotionPosition position = CrossPromotionPosition::TopLeft;

    // The banner's top-left corner in screen pixels (origin at the top left) for a `screen` of
    // that size.
    static Vector2 TopLeftOf(CrossPromotionPosition position, Vector2 screen, Vector2 banner);
    // The setting's text, or nothing with `error` one line naming `displayName` and the field.
    static std::optional<CrossPromotionSetting> ReadSetting(std::string_view text, const std::string& displayName,
                                                            std::string& error);

    void SetupCrossPromotion(std::string clickUrl, std::string imageUrl, Vector2 bannerSize, CrossPromotionPosition corner);
    void LoadImage();
    void ShowPromotion() { canShow = true; }
    void HidePromotion() { canShow = false; }
    // The player's tap on the banner.
    void OnClickBanner();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Sequence LoadLocalImage(std::string source);
    void ApplySetting();

    bool duplicate_ = false;
    std::filesystem::path settingFolder_;  // a relative image path is read from here
    Ref<RawImage> banner_;
};

}  // namespace velmora
