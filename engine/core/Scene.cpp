/*
 * Owns a flat list of game objects, while the tree itself lives in the links between their
 * transforms. Creation appends to the list, adoption moves ownership of a whole tree between
 * scenes without touching those links, and removal frees what has been marked as destroying. Code
 * that changes the list must therefore keep each object's scene pointer in step with the list that
 * owns it.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace velmora {

Scene::Scene(std::string name, int buildIndex, bool templateStore)
    : name_(std::move(name)), buildIndex_(buildIndex), templateStore_(templateStore) {}

// Unlinks in one pass and frees in a second, so parent pointers are read while the scene's objects
// are all still alive.
Scene::~Scene() {
    // Children before parents, so that no transform outlives its parent's bookkeeping.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (Transform* parent = (*it)->transform().parent()) std::erase(parent->children_, &(*it)->transform());
        (*it)->transform().parent_ = nullptr;
    }
    while (!objects_.empty()) objects_.pop_back();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    // A parent's scene wins over this one, so a child is owned by the same scene as its parent.
    Scene& home = parent ? parent->gameObject().scene() : *this;
    auto object = std::make_unique<GameObject>(home, std::move(name));
    GameObject& created = *object;
    home.objects_.push_back(std::move(object));
    if (parent) created.transform().SetParent(parent, false);
    return created;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->transform().parent() && !object->destroying_) roots.push_back(object.get());
    }
    return roots;
}

std::vector<Scene*> Scene::LoadedScenes() {
    Engine* engine = Engine::Current();
    if (!engine) return {};
    return engine->scenes().LoadedScenes();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> released = std::move(*it);
    objects_.erase(it);
    return released;
}

void Scene::AdoptTree(GameObject& root) {
    std::vector<GameObject*> tree{&root};
    // Indexed because push_back can reallocate the list during the walk. Parents come before their
    // children.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    }
    for (GameObject* object : tree) {
        Scene& from = object->scene();
        // Parts of the tree that already live here keep their place.
        if (&from == this) continue;
        if (auto owned = from.Release(*object)) {
            owned->scene_ = this;
            objects_.push_back(std::move(owned));
        }
    }
}

void Scene::RemoveDestroyed() {
    // Doomed objects leave the list before any destructor runs, so objects_ holds no null or dying
    // entry by then.
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (auto& object : objects_) {
        if (object->destroying_) doomed.push_back(std::move(object));
    }
    std::erase_if(objects_, [](const auto& p) { return p == nullptr; });
    // Deepest first, as they were collected parent first.
    while (!doomed.empty()) doomed.pop_back();
}

}  // namespace velmora
