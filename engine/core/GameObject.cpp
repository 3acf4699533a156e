/*
 * Keeps an object's components and its cached active state in step with the transform tree.
 * SetActive and OnParentChanged both lead to RefreshActiveInHierarchy, which passes a change down
 * to the children.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"

namespace velmora {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first, newest last added first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), &transform_); }

// gameObject_ is set before Register and RefreshEnabledState, so both get a component that has its
// owner. In a template store, or with no current engine, the component is only stored.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_->isTemplateStore()) return;
    if (Engine* engine = Engine::Current()) {
        engine->Register(added);
        added.RefreshEnabledState();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A child depends only on its own flag and its parent's result, so no change here means none
    // below. Under an inactive parent an active child gets true && false = false but keeps
    // activeSelf_, so it returns with the parent.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!now) c.StopAllSequences();
        c.RefreshEnabledState();
    }
    const auto children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    // The tree changes scene first; activity is then worked out against the new parent.
    if (const Transform* parent = transform_.parent(); parent && &parent->gameObject().scene() != scene_) {
        parent->gameObject().scene().AdoptTree(*this);
    }
    RefreshActiveInHierarchy();
}

}  // namespace velmora
