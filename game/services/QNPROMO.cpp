/*
 * Runs a corner banner that opens a link when tapped. Start builds a hidden image button on its
 * own canvas, then reads the first usable setting file and hands its values to
 * SetupCrossPromotion, which starts the picture load. The load finishes at least a frame later and
 * leaves its result in TextureLoaded. Update polls that field with canShow and size each frame, so
 * showing, hiding and loading may happen in any order. A duplicate component builds nothing and
 * stays idle.
 */
#include "game/services/QNPROMO.hpp"

#include <algorithm>
#include <iterator>

#include "engine/core/Core.hpp"
#include "engine/core/DataReader.hpp"
#include "engine/core/Paths.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/RawImage.hpp"
#include "game/services/ServiceInstance.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileScheme = "file://";

// Indexed by the enum's numeric value: ReadSetting casts a name's index straight to
// CrossPromotionPosition, so both orders must change together.
const char* const kPositionNames[] = {"TopLeft", "BottomLeft", "TopRight", "BottomRight"};

}  // namespace

Vector2 QNPROMO::TopLeftOf(CrossPromotionPosition corner, Vector2 screen, Vector2 banner) {
    const bool right = corner == CrossPromotionPosition::TopRight || corner == CrossPromotionPosition::BottomRight;
    const bool bottom = corner == CrossPromotionPosition::BottomLeft || corner == CrossPromotionPosition::BottomRight;
    // For a 1000 by 600 screen and a 200 by 100 banner, BottomRight gives (790, 490) and TopLeft
    // gives (10, 10).
    return {right ? screen.x - banner.x - kMargin : kMargin, bottom ? screen.y - banner.y - kMargin : kMargin};
}

void QNPROMO::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNPROMO::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not unregister the live instance.
    if (instance.get() == this) instance.reset();
}

void QNPROMO::Start() {
    if (duplicate_) return;
    // Drawn on a canvas of its own in the scene that survives loads, over every screen.
    Canvas& canvas = UIFactory::CreateCanvas(gameObject().scene(), "CrossPromotion", kSortOrder);
    canvas.transform().SetParent(&transform());
    GameObject& element = UIFactory::CreateElement(canvas.gameObject(), "Banner", {1, 1}).gameObject();
    auto& image = element.AddComponent<RawImage>();
    auto& button = element.AddComponent<Button>();
    button.targetGraphic = &image;
    button.onClick.Subscribe(this, &QNPROMO::OnClickBanner);
    banner_ = &image;
    // Hidden until Update finds a picture to draw; the 1 by 1 size above is a placeholder that
    // Update replaces as well.
    element.SetActive(false);
    ApplySetting();
}

std::optional<CrossPromotionSetting> QNPROMO::ReadSetting(std::string_view text, const std::string& displayName,
                                                         std::string& error) {
    return ReadDataText<CrossPromotionSetting>(text, displayName, [](const Json& document) {
        const ObjectReader reader(document, "");
        CrossPromotionSetting setting;
        setting.clickUrl = reader.TextOr("clickUrl", "");
        setting.image = reader.TextOr("image", "");
        setting.size = reader.Extent("size", kMaxBannerSide);
        // Without this field the struct's default, BottomRight, stands; an unknown name is an
        // error, not a fallback.
        if (reader.Has("position")) {
            const std::string corner = reader.Text("position");
            const auto named = std::find(std::begin(kPositionNames), std::end(kPositionNames), corner);
            if (named == std::end(kPositionNames))
                FailData("position", "expected \"TopLeft\", \"BottomLeft\", \"TopRight\" or \"BottomRight\", not " + Quoted(corner));
            setting.position = static_cast<CrossPromotionPosition>(named - std::begin(kPositionNames));
        }
        setting.show = reader.Flag("show", true);
        reader.RejectUnknown("the cross-promotion setting");
        return setting;
    }, error);
}

// The local setting stands in for the remote one a phone build would read: the player's own
// folder first, then the game's. A file that cannot be used is passed over with its line.
void QNPROMO::ApplySetting() {
    for (const fs::path& folder : {Paths::UserDataDir(), Paths::GameDataDir()}) {
        const fs::path file = folder / kSettingFile;
        std::error_code absent;
        // The link itself is examined, not its target, so a dangling link goes on to the read and
        // its failure is logged, while an absent file is skipped silently.
        if (!fs::exists(fs::symlink_status(file, absent))) continue;
        std::string error;
        const std::optional<std::string> text = ReadDataFileText(file, error);
        std::optional<CrossPromotionSetting> setting;
        if (text) setting = ReadSetting(*text, file.string(), error);
        if (!setting) {
            Log::Error(error, "; no cross-promotion from it");
            continue;
        }
        // Set before the set-up because the image load resolves relative paths against it a frame
        // later.
        settingFolder_ = folder;
        SetupCrossPromotion(setting->clickUrl, setting->image, setting->size, setting->position);
        if (setting->show) ShowPromotion();
        // The first valid file wins even when its show is false, so a player's file can switch off
        // the banner of the game's file.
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
    // With either link empty nothing loads, and after a set-up TextureLoaded is null, so the
    // banner stays hidden.
    if (ImageUrl.empty() || CrossPromotionUrl.empty()) return;
    StartSequence(LoadLocalImage(ImageUrl));
}

// A desktop build downloads nothing: the picture is a file of the data folder.
Sequence QNPROMO::LoadLocalImage(std::string source) {
    co_await NextFrame();  // as a download would, it arrives later
    if (source.starts_with(kFileScheme)) source.erase(0, kFileScheme.size());
    if (source.find("://") != std::string::npos) {
        Log::Warning("Cross-promotion: \"", source, "\" is not a local file; a desktop build downloads nothing");
        co_return;
    }
    fs::path file(source);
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
    const bool shown = canShow && TextureLoaded && size.x > 0 && size.y > 0;
    GameObject& element = banner_->gameObject();
    // The active state is touched only when it changes, not every frame.
    if (element.activeSelf() != shown) element.SetActive(shown);
    if (!shown) return;
    banner_->bitmap = TextureLoaded;
    // The corner table works in screen pixels from the top left; the canvas has its origin at the
    // centre with y up.
    const Vector2 screen{Canvas::kWidth, Canvas::kHeight};
    const Vector2 topLeft = TopLeftOf(position, screen, size);
    RectTransform& rect = *element.GetComponent<RectTransform>();
    rect.size = size;
    // Places the banner's centre: on a 1000 by 600 canvas, a 200 by 100 banner with top left (790,
    // 490) lands at (390, -240).
    rect.SetAnchoredPosition({topLeft.x + size.x / 2 - screen.x / 2, screen.y / 2 - topLeft.y - size.y / 2});
}

void QNPROMO::OnClickBanner() {
    if (const auto system = PlatformServices::system()) {
        system->OpenLink(CrossPromotionUrl);
    } else {
        Log::Warning("Cross-promotion: no link handler is installed");
    }
}

}  // namespace velmora
