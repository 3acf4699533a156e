/*
 * Makes object trees by running a stored builder on a fresh root, rather than by copying an
 * existing tree. Instantiate chooses the scene, runs Build between BeginConstruction and
 * EndConstruction, and returns the root. Resources maps paths to shared templates; an unknown path
 * is logged and gives nullptr, which Instantiate in turn logs and answers with nullptr.
 */
#include "engine/core/Prefab.hpp"

#include <map>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace velmora {

Prefab::Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
Prefab::~Prefab() = default;

GameObject& Prefab::proto() const {
    // Built on first use and then kept, in a scene the prefab owns; clones do not come from it, as
    // Build runs the builder again.
    if (!proto_) {
        store_ = std::make_unique<Scene>("template " + name_, -1, true);
        proto_ = &store_->CreateObject(name_);
        if (builder_) builder_(*proto_);
    }
    return *proto_;
}

GameObject& Prefab::Build(Scene& scene, Transform* parent) const {
    GameObject& root = scene.CreateObject(name_ + "(Clone)", parent);
    if (builder_) builder_(root);
    return root;
}

namespace {
GameObject* InstantiateInto(const Prefab* prefab, Transform* parent, const Vector3* position, Vector3 euler) {
    if (!prefab) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    Engine& engine = Engine::Instance();
    Scene& scene = parent ? parent->gameObject().scene() : engine.scenes().GetActiveScene();
    engine.BeginConstruction();
    // With a position, the root is built without a parent, so position and angles are set before
    // SetParent attaches it. Otherwise it is created under the parent directly.
    GameObject& root = prefab->Build(scene, position ? nullptr : parent);
    if (position) {
        root.transform().SetPosition(*position);
        root.transform().SetEulerAngles(euler);
        if (parent) root.transform().SetParent(parent, true);
    }
    engine.EndConstruction(&root);
    return &root;
}
}  // namespace

GameObject* Instantiate(const Prefab* prefab, Transform* parent) { return InstantiateInto(prefab, parent, nullptr, {}); }

GameObject* Instantiate(const Prefab* prefab, Vector3 position, Vector3 eulerAngles, Transform* parent) {
    return InstantiateInto(prefab, parent, &position, eulerAngles);
}

namespace {
std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> registry;
    return registry;
}
}  // namespace

void Resources::Register(std::string path, std::shared_ptr<const Prefab> prefab) { Registry()[std::move(path)] = std::move(prefab); }

const Prefab* Resources::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Resources.Load: nothing registered at \"", path, "\"");
        return nullptr;
    }
    // The registry shares ownership, so unless another shared_ptr holds the prefab, this pointer
    // is good only until the path is registered again or Clear runs.
    return it->second.get();
}

void Resources::Clear() { Registry().clear(); }

}  // namespace velmora
