#include "game/scenes/ServicesHub.hpp"

#include "engine/render/RenderSystem.hpp"

#include "game/core/Motion.hpp"
#include "game/core/TextSize.hpp"

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNBridge.hpp"
#include "game/services/QNFA.hpp"
#include "game/services/QNIAP.hpp"
#include "game/services/QNPROMO.hpp"
#include "game/services/QNSO.hpp"
#include "game/screens/KeptProfileCard.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/UISaveNotice.hpp"
#include "game/ui/UINotice.hpp"

namespace velmora {

namespace {

// Above every screen but the fade, at the bottom edge where it hides nothing the player needs.
constexpr int kSaveNoticeSortOrder = 900;

void BuildSaveNotice(Scene& scene) {
    Canvas& canvas = UIFactory::CreateCanvas(scene, "SaveNotice", kSaveNoticeSortOrder);
    auto& notice = canvas.gameObject().AddComponent<UISaveNotice>();
    Image& pill = UIFactory::CreateImage(canvas.gameObject(), "Banner", {1240, 96}, {0, -470},
                                         Color::FromBytes(120, 24, 30, 235));
    pill.bottomColor = Color::FromBytes(80, 14, 20, 235);
    pill.cornerRadius = 48;
    pill.outlineWidth = 4;
    pill.outlineColor = Color::FromBytes(255, 200, 120);
    pill.shadowColor = ui_kit::kShadow;
    pill.raycastTarget = false;
    Text& label = ui_kit::Label(pill.gameObject(), "Label", "", 42, {1160, 72}, {0, 0}, Color::White());
    notice.banner = &pill.gameObject();
    notice.label = &label;
    pill.gameObject().SetActive(false);
}

// The notice of F12 screenshots and of purchases credited unasked, over the bottom of the
// screen, above the save notice's place; wide enough for a screenshot's path.
void BuildNotice(Scene& scene) {
    Canvas& canvas = UIFactory::CreateCanvas(scene, "Notice", kSaveNoticeSortOrder);
    Image& pill = UIFactory::CreateImage(canvas.gameObject(), "Banner", {1600, 88}, {0, -370},
                                         Color::FromBytes(28, 34, 70, 235));
    pill.bottomColor = Color::FromBytes(18, 22, 48, 235);
    pill.cornerRadius = 44;
    pill.outlineWidth = 4;
    pill.outlineColor = Color::FromBytes(150, 210, 255);
    pill.shadowColor = ui_kit::kShadow;
    pill.raycastTarget = false;
    auto& notice = canvas.gameObject().AddComponent<UINotice>();
    notice.banner = &pill.gameObject();
    notice.label = &ui_kit::Label(pill.gameObject(), "Label", "", 38, {1540, 64}, {0, 0}, Color::White());
    pill.gameObject().SetActive(false);
}

}  // namespace

void BuildServicesHub(Scene& scene) {
    motion::Apply();  // every scene starts with the profile's choice of motion
    text_size::Apply();  // and of text size
    // The profile can switch the frame counter on; only the settings row switches it off again
    // (--show-fps shows it whatever the profile says).
    if (PlayerData::showFps > 0) {
        if (RenderSystem* render = RenderSystem::Current()) render->ShowFrameStats(true);
    }
    if (GameData::instance) return;  // the hub of an earlier scene is still there
    GameObject& hub = scene.CreateObject("ServicesHub");
    auto& data = hub.AddComponent<GameData>();
    if (const HeroTemplates* templates = HeroTemplates::Shared()) templates->FillCatalogues(data);
    SoundAndMusic::AddTo(hub);
    hub.AddComponent<QNBridge>();
    hub.AddComponent<QNAD>();
    hub.AddComponent<QNFA>();
    hub.AddComponent<QNIAP>();
    hub.AddComponent<QNSO>();
    hub.AddComponent<QNPROMO>();
    BuildSaveNotice(scene);
    BuildNotice(scene);
    BuildKeptProfileCard(scene);  // over the first scene only: the hub is built once
}

}  // namespace velmora
