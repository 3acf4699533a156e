/*
 * Reads and writes the renderer's alpha directly, looking the renderer up on each call; without
 * one, alpha reads 1 and writes are dropped.
 */
#include "engine/ui/RendererAlpha.hpp"

#include "engine/core/GameObject.hpp"

namespace velmora {

Renderer* RendererAlpha::target() const {
    if (Renderer* chosen = renderer.get()) return chosen;
    return GetComponent<Renderer>();
}

float RendererAlpha::alpha() const {
    const Renderer* r = target();
    return r ? r->color.a : 1.0f;
}

void RendererAlpha::SetAlpha(float alpha) {
    if (Renderer* r = target()) r->color.a = alpha;
}

}  // namespace velmora
