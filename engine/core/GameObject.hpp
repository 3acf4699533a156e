/*
 * Groups components under one node of the transform tree and finds them again by type.
 * AddComponent constructs a component and hands it to Attach, which stores it; the lookups test
 * stored ones with dynamic_cast, so asking for a base class also finds derived ones. Searches go
 * down through the children or up through the parents by way of Transform, and the downward ones
 * use the cached activeInHierarchy_ to skip branches.
 */
#pragma once
// An object of a scene: name, tag, layer, active flag, a Transform and its components.
// The scene owns its objects; an object owns its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace velmora {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // A new child object, in this object's scene, at local zero.
    GameObject& CreateChild(std::string name);

    // T's constructor runs before Attach sets gameObject_, so it must not use its object. The
    // returned reference stays valid while the component lives: when components_ grows it moves
    // the pointers, not what they point to.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : components_) {
            // A component marked as being destroyed is passed over even while it is still stored,
            // so a later one of the same type can be found.
            if (c->destroying_) continue;
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, as nothing below it counts as
        // active in the hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const Transform* child : transform_.children()) {
            if (T* found = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // Starts at this object, then climbs to the root; inactive objects are searched too.
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().template GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    // Fills one shared vector in order: A with children B and D, where B holds C, gives the
    // components of A, B, C, D.
    template <typename T> void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const Transform* child : transform_.children()) child->gameObject().CollectInChildren(found, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void MarkDestroyedTree();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // The object's own flag combined with its parent's result, cached so that reading it needs no
    // climb up the tree.
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    // Receives *this before components_ is constructed, so the Transform constructor must not
    // reach for the components.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete GameObject.
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }

}  // namespace velmora
