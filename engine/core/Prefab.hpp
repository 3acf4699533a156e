#pragma once
// Templates: what an editor would hold for an object tree. A template's builder makes the
// tree; its public fields can be read before any instance exists (from a copy kept in a
// template store where nothing runs). Instantiate builds a fresh tree and wakes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"

namespace velmora {

class Scene;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder builder);
    ~Prefab();

    const std::string& name() const { return name_; }
    // The template's own tree, for reading its fields.
    GameObject& proto() const;
    template <typename T> T* GetComponent() const { return proto().GetComponent<T>(); }

    // Builds a fresh tree into `scene` (under `parent` when given), not yet woken.
    GameObject& Build(Scene& scene, Transform* parent) const;

private:
    std::string name_;
    Builder builder_;
    mutable std::unique_ptr<Scene> store_;
    mutable GameObject* proto_ = nullptr;
};

// Keeps the template's local pose; under `parent` when given, else in the active scene.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
// At a world position and rotation, then parented keeping that world pose.
GameObject* Instantiate(const Prefab* prefab, Vector3 position, Vector3 eulerAngles = {}, Transform* parent = nullptr);

template <typename T> T* Instantiate(const Prefab* prefab, Vector3 position, Vector3 eulerAngles = {}, Transform* parent = nullptr) {
    GameObject* object = Instantiate(prefab, position, eulerAngles, parent);
    return object ? object->GetComponent<T>() : nullptr;
}

// Templates found by path, e.g. "LiquidPhysics/DynamicParticleNew".
class Resources {
public:
    static void Register(std::string path, std::shared_ptr<const Prefab> prefab);
    static const Prefab* Load(std::string_view path);
    static void Clear();
};

}  // namespace velmora
