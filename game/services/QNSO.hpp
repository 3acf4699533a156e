#pragma once
// Sharing and rating: a screenshot of the game handed to the share sheet with the store link,
// and the store page opened for a rating. A single instance that survives scene loads.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class QNSO : public Component {
public:
    static inline Ref<QNSO> instance;
    static constexpr const char* kSharedFileName = "shared img.png";
    static constexpr const char* kShareSubject = "I'm playing this awesome game!";

    // The game's page in the store.
    std::string url = "market://details?id=com.quenor.velmora";

    // Shoots the screen at the end of this frame and hands the picture to the share sheet.
    void Share();
    void Rate();

    void Awake() override;
    void OnDestroy() override;

private:
    Sequence TakeScreenshotAndShare();

    bool duplicate_ = false;
};

}  // namespace velmora
