#pragma once
// A scene owns its objects. Scenes are built by registered builder functions (what an
// editor would hold) and replaced whole when another scene loads; objects marked to
// survive live in the persistent scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace velmora {

class Scene {
public:
    Scene(std::string name, int buildIndex, bool templateStore = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Template stores hold the trees that templates are read from; nothing in them runs.
    bool isTemplateStore() const { return templateStore_; }

    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // The first component of type T on an active object (or any, when asked) of the
    // loaded scenes: the active one first, then the persistent one.
    template <typename T> static T* FindObjectOfType(bool includeInactive = false) {
        for (Scene* scene : LoadedScenes()) {
            for (const auto& object : scene->objects_) {
                if (object->destroying_ || (!includeInactive && !object->activeInHierarchy())) continue;
                if (T* found = object->GetComponent<T>()) return found;
            }
        }
        return nullptr;
    }
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        for (Scene* scene : LoadedScenes()) {
            for (const auto& object : scene->objects_) {
                if (object->destroying_ || (!includeInactive && !object->activeInHierarchy())) continue;
                for (T* t : object->GetComponents<T>()) found.push_back(t);
            }
        }
        return found;
    }
    static std::vector<Scene*> LoadedScenes();

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;

    // Moves `root` and everything under it into this scene.
    void AdoptTree(GameObject& root);
    std::unique_ptr<GameObject> Release(GameObject& object);
    // Frees objects that the engine has finished destroying.
    void RemoveDestroyed();

    std::string name_;
    int buildIndex_;
    bool templateStore_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace velmora
