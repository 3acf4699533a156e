/*
 * Shows a clickable promotion banner in a corner of the screen, configured by a local JSON file.
 * Start builds a hidden banner element and reads the setting, which passes links, size and corner
 * to SetupCrossPromotion. That starts a sequence that loads the picture on a later frame and
 * leaves it in TextureLoaded. Update compares this state with what is on screen every frame, so
 * the loading code never touches the banner element itself.
 */
#include "game/services/QNPROMO.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/RawImage.hpp"
#include "game/services/ServiceInstance.hpp"

namespace velmora {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view kFileScheme = "file://";

// The index in this table is cast to CrossPromotionPosition, so the order must match the
// enumerators.
const char* const kPositionNames[] = {"TopLeft", "BottomLeft", "TopRight", "BottomRight"};

}  // namespace

// Gives the banner's top left corner with y growing downwards. A 300 by 100 banner at BottomRight
// of a 1080 by 1920 screen lands at x = 780 - kMargin and y = 1820 - kMargin.
Vector2 QNPROMO::TopLeftOf(CrossPromotionPosition corner, Vector2 screen, Vector2 banner) {
    const bool right = corner == CrossPromotionPosition::TopRight || corner == CrossPromotionPosition::BottomRight;
    const bool bottom = corner == CrossPromotionPosition::BottomLeft || corner == CrossPromotionPosition::BottomRight;
    return {right ? screen.x - banner.x - kMargin : kMargin, bottom ? screen.y - banner.y - kMargin : kMargin};
}

void QNPROMO::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNPROMO::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void QNPROMO::Start() {
    if (duplicate_) return;
    // Drawn on a canvas of its own in the scene that survives loads, over every screen.
    Canvas& canvas = UIFactory::CreateCanvas(gameObject().scene(), "CrossPromotion", kSortOrder);
    // Parented to this object so that the canvas shares its lifetime across scene loads.
    canvas.transform().SetParent(&transform());
    GameObject& element = UIFactory::CreateElement(canvas.gameObject(), "Banner", {1, 1}).gameObject();
    auto& image = element.AddComponent<RawImage>();
    auto& button = element.AddComponent<Button>();
    button.targetGraphic = &image;
    button.onClick.Subscribe(this, &QNPROMO::OnClickBanner);
    banner_ = &image;
    // Hidden until Update finds a picture to show; the 1 by 1 size above is replaced there too.
    element.SetActive(false);
    ReadSetting();
}

// The local setting stands in for the remote one a phone build would read.
void QNPROMO::ReadSetting() {
    // The user's folder comes first, and the first file that opens decides. If that file is faulty
    // there is no promotion, even when the game's folder holds a good one.
    for (const fs::path& folder : {Paths::UserDataDir(), Paths::GameDataDir()}) {
        const fs::path file = folder / kSettingFile;
        std::ifstream in(file);
        if (!in) continue;
        // With exceptions turned off, malformed text gives a discarded value, which fails the
        // is_object test below like any other wrong document.
        const json setting = json::parse(in, nullptr, false);
        const auto text = [&](const char* field) -> std::string {
            return setting.is_object() && setting.contains(field) && setting[field].is_string() ? setting[field].get<std::string>() : "";
        };
        if (!setting.is_object()) {
            Log::Error(file.string(), ": not a JSON object; no cross-promotion");
            return;
        }
        // Must follow the object test, because value() throws on anything else. A missing size
        // becomes an empty array and is refused by the length check.
        const json banner = setting.value("size", json::array());
        if (!banner.is_array() || banner.size() != 2 || !banner[0].is_number() || !banner[1].is_number() ||
            banner[0].get<float>() <= 0 || banner[1].get<float>() <= 0) {
            Log::Error(file.string(), ": size: expected [width, height] in pixels; no cross-promotion");
            return;
        }
        CrossPromotionPosition corner = CrossPromotionPosition::BottomRight;
        const std::string cornerName = text("position");
        // An absent or non-text position reads as empty and keeps BottomRight, whereas a name
        // outside the table is refused.
        bool known = cornerName.empty();
        for (int i = 0; i < 4; ++i) {
            if (cornerName == kPositionNames[i]) {
                corner = static_cast<CrossPromotionPosition>(i);
                known = true;
            }
        }
        if (!known) {
            Log::Error(file.string(), ": position: \"", cornerName, "\" (expected TopLeft, BottomLeft, TopRight or BottomRight)");
            return;
        }
        // Set before the set-up call because the picture's relative path is resolved against this
        // folder.
        settingFolder_ = folder;
        SetupCrossPromotion(text("clickUrl"), text("image"), {banner[0].get<float>(), banner[1].get<float>()}, corner);
        if (setting.value("show", true)) ShowPromotion();
        return;
    }
}

void QNPROMO::SetupCrossPromotion(std::string clickUrl, std::string imageUrl, Vector2 bannerSize, CrossPromotionPosition corner) {
    CrossPromotionUrl = std::move(clickUrl);
    TextureLoaded.reset();  // a banner of an earlier set-up never shows with these links
    ImageUrl = std::move(imageUrl);
    size = bannerSize;
    position = corner;
    LoadImage();
}

void QNPROMO::LoadImage() {
    // Without a picture or a link nothing is loaded, so TextureLoaded stays empty and Update keeps
    // the banner hidden.
    if (ImageUrl.empty() || CrossPromotionUrl.empty()) return;
    StartSequence(LoadLocalImage(ImageUrl));
}

// A desktop build downloads nothing: the picture is a file of the data folder.
Sequence QNPROMO::LoadLocalImage(std::string source) {
    co_await NextFrame();  // as a download would, it arrives later
    // Only this prefix is cut, so any other scheme still contains "://" and is refused by the next
    // test.
    if (source.starts_with(kFileScheme)) source.erase(0, kFileScheme.size());
    if (source.find("://") != std::string::npos) {
        Log::Warning("Cross-promotion: \"", source, "\" is not a local file; a desktop build downloads nothing");
        co_return;
    }
    fs::path file(source);
    // With no setting folder recorded, a relative path starts from the game's data folder.
    if (file.is_relative()) file = (settingFolder_.empty() ? Paths::GameDataDir() : settingFolder_) / file;
    std::string error;
    std::shared_ptr<Bitmap> picture = Bitmap::Load(file, error, kMaxBannerSide);
    if (!picture) {
        Log::Warning("Cross-promotion: banner not kept: ", error);
        co_return;
    }
    TextureLoaded = std::move(picture);
}

void QNPROMO::Update() {
    if (duplicate_ || !banner_) return;
    // Evaluated each frame, so a change of permission, picture or size takes effect at the next
    // Update without a separate refresh.
    const bool shown = canShow && TextureLoaded && size.x > 0 && size.y > 0;
    GameObject& element = banner_->gameObject();
    if (element.activeSelf() != shown) element.SetActive(shown);
    if (!shown) return;
    banner_->bitmap = TextureLoaded;
    // The corner table works in screen pixels from the top left; the canvas has its origin at the
    // centre with y up.
    const Vector2 screen{Canvas::kWidth, Canvas::kHeight};
    const Vector2 topLeft = TopLeftOf(position, screen, size);
    RectTransform& rect = *element.GetComponent<RectTransform>();
    rect.size = size;
    // Converts the top left corner to the banner's centre and flips y. On a 1000 by 2000 screen, a
    // 200 by 100 banner with its corner at (10, 20) gets x = 10 + 100 - 500 = -390 and y = 1000 -
    // 20 - 50 = 930.
    rect.SetAnchoredPosition({topLeft.x + size.x / 2 - screen.x / 2, screen.y / 2 - topLeft.y - size.y / 2});
}

void QNPROMO::OnClickBanner() {
    if (const auto system = PlatformServices::system()) {
        // The link is read at the click, so it is the one from the latest set-up.
        system->OpenLink(CrossPromotionUrl);
    } else {
        Log::Warning("Cross-promotion: no link handler is installed");
    }
}

}  // namespace velmora
