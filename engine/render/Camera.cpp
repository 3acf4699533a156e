#include "engine/render/Camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Screen.hpp"

namespace velmora {

Camera* Camera::main() {
    if (!Engine::Current()) return nullptr;
    // Asked many times a frame (rendering, input, everything that measures the screen): the
    // tagged camera is held once found, and searched for again only once it is gone, switched
    // off, untagged, or left behind in a scene no longer loaded.
    static Ref<Camera> tagged;
    if (Camera* held = tagged.get(); held && held->isActiveAndEnabled() && held->gameObject().CompareTag("MainCamera")) {
        const std::vector<Scene*> loaded = Scene::LoadedScenes();
        if (std::find(loaded.begin(), loaded.end(), &held->gameObject().scene()) != loaded.end()) return held;
    }
    Camera* first = nullptr;
    for (Camera* camera : Scene::FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().CompareTag("MainCamera")) {
            tagged = camera;
            return camera;
        }
        if (!first) first = camera;
    }
    return first;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

float Camera::pixelsPerUnit() const {
    return static_cast<float>(Screen::height()) / (2 * std::max(orthographicSize, 1e-3f));
}

Vector2 Camera::halfSize() const { return {orthographicSize * aspect(), orthographicSize}; }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    return {eye.x + (screen.x - Screen::width() * 0.5f) / ppu, eye.y + (screen.y - Screen::height() * 0.5f) / ppu,
            eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    return {Screen::width() * 0.5f + (world.x - eye.x) * ppu, Screen::height() * 0.5f + (world.y - eye.y) * ppu,
            world.z - eye.z};
}

}  // namespace velmora
