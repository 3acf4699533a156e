#pragma once
// A short "Screenshot saved" toast after F12 has written its picture, on a canvas that outlasts
// scene loads, so every screen shows it.
#include <filesystem>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class UIScreenshotNotice : public Component {
public:
    static constexpr float kShownSeconds = 1.6f;
    static constexpr const char* kLine = "Screenshot saved";

    Ref<GameObject> banner;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show();

private:
    Delegate<std::filesystem::path> subscription_;
    float hideIn_ = 0;  // real seconds
};

}  // namespace velmora
