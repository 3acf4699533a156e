#pragma once
// The root of a UI tree: 1920 x 1080 canvas pixels, origin at the centre, y up. Its
// elements are the RectTransforms below it; they draw parents first, then children in
// sibling order, and the last drawn is the first hit.
//
// Screen-space overlay (the default) draws over the world in the UI pass; canvases sort
// by `sortOrder`, then by hierarchy order. With a world camera (SetWorldCamera), the
// canvas fills that camera's view and draws among the world's renderers by its sorting
// layer and order (a background behind the level); a camera-mode canvas without a
// camera falls back to an overlay. Overlays are always above camera canvases.
// A canvas inside another draws as part of it unless `overrideSorting` is set.
// The canvas colour's alpha fades everything on it.
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"

namespace velmora {

class GameObject;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Renderer {
public:
    static constexpr float kWidth = 1920;
    static constexpr float kHeight = 1080;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;             // overlays: higher draws later (on top)
    bool overrideSorting = false;  // a nested canvas that sorts on its own

    Camera* worldCamera() const { return worldCamera_.get(); }
    // Also switches the canvas to camera mode; none switches it back to an overlay.
    void SetWorldCamera(Camera* camera);

    // Whether it draws in the overlay pass (and not among the world's renderers).
    bool drawsAsOverlay() const;
    // Camera mode: canvas space -> world space, filling the camera's view.
    Affine2D cameraPlacement() const;
    // Whether it heads its own draw list: the outermost canvas, or one that overrides sorting.
    bool isSortingRoot() const;

    // The outermost canvas at or above `object`.
    static Canvas* RootCanvasOf(const GameObject& object);

    // Screen pixels (origin bottom left) <-> canvas space (origin at the centre).
    static Vector2 ScreenToCanvas(Vector2 screen) { return {screen.x - kWidth / 2, screen.y - kHeight / 2}; }
    static Vector2 CanvasToScreen(Vector2 canvas) { return {canvas.x + kWidth / 2, canvas.y + kHeight / 2}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Camera mode: drawn by the world pass, in the camera's view.
    void Draw(RenderContext& context) override;

private:
    Ref<Camera> worldCamera_;
};

}  // namespace velmora
