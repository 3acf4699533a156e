/*
 * Shares a screenshot of the game and opens its store page, both through the platform services,
 * with a logged warning where the renderer, the share sheet or the link handler is absent. Share
 * only starts a sequence; the picture is taken once the frame has ended.
 */
#include "game/services/QNSO.hpp"

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/services/ServiceInstance.hpp"

namespace velmora {

void QNSO::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNSO::OnDestroy() {
    // A later copy is destroyed too, and must not clear the reference to the first.
    if (instance.get() == this) instance.reset();
}

void QNSO::Share() {
    if (!duplicate_) StartSequence(TakeScreenshotAndShare());
}

Sequence QNSO::TakeScreenshotAndShare() {
    co_await EndOfFrame();  // the frame is fully drawn
    RenderSystem* render = RenderSystem::Current();
    if (!render) {
        Log::Warning("Share: nothing is drawn in this run, so there is no screenshot to share");
        co_return;
    }
    // Replaces the one of an earlier share.
    const std::filesystem::path file = Paths::CacheDir() / kSharedFileName;
    // A failed save ends the share here, so the sheet is not handed an older picture.
    if (!render->SaveScreenshot(file)) co_return;
    if (const auto sheet = PlatformServices::shareSheet()) {
        sheet->Share(file, kShareSubject, url);
    } else {
        Log::Warning("Share: no share sheet is installed; the screenshot is at ", file.string());
    }
}

void QNSO::Rate() {
    if (const auto system = PlatformServices::system()) {
        system->OpenLink(url);
    } else {
        Log::Warning("Rate: no link handler is installed");
    }
}

}  // namespace velmora
