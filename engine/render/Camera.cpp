#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Screen.hpp"

namespace velmora {

Camera* Camera::main() {
    if (!Engine::Current()) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : Scene::FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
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
