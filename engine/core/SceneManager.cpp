/*
 * Keeps the registered scene builders and swaps the active scene, while the persistent scene stays
 * in place. Load requests only record an entry; ProcessPendingLoad acts on it later, and both it
 * and LoadSceneNow end in SwitchTo. A plain request goes ahead of an asynchronous one, which stays
 * pending for a later call. Pending requests point into the registry, so Register clears them.
 */
#include "engine/core/SceneManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace velmora {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    // Registering a name again replaces its old entry. Build indices are not checked for
    // duplicates; the lookup by index takes the first match.
    std::erase_if(registered_, [&](const Entry& e) { return e.name == name; });
    registered_.push_back({std::move(name), buildIndex, std::move(builder)});
    // Entries may have moved: pending pointers are re-found by name.
    pending_ = nullptr;
    pendingAsyncEntry_ = nullptr;
    pendingAsync_.reset();
}

bool SceneManager::HasScene(std::string_view name) const { return Find(name) != nullptr; }

const SceneManager::Entry* SceneManager::Find(std::string_view name) const {
    for (const Entry& e : registered_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneManager::Entry* SceneManager::Find(int buildIndex) const {
    for (const Entry& e : registered_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

// Only records the request, so the calling code keeps running in the old scene. With several
// requests before the switch, the last valid one wins, and an unknown name leaves an earlier
// request standing.
void SceneManager::LoadScene(std::string_view name) {
    const Entry* entry = Find(name);
    if (!entry) {
        Log::Error("no scene named \"", name, "\" is registered");
        return;
    }
    pending_ = entry;
}

void SceneManager::LoadScene(int buildIndex) {
    const Entry* entry = Find(buildIndex);
    if (!entry) {
        Log::Error("no scene with build index ", buildIndex, " is registered");
        return;
    }
    pending_ = entry;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    const Entry* entry = Find(name);
    if (!entry) {
        Log::Error("no scene named \"", name, "\" is registered");
        // A failed request is returned as finished, so that a caller polling isDone does not wait
        // for ever. The active scene stays as it is.
        operation->progress = 1;
        operation->isDone = true;
        return operation;
    }
    if (pendingAsync_) {
        // The newer request replaces an older one that has not switched in yet.
        pendingAsync_->progress = 1;
        pendingAsync_->isDone = true;
    }
    pendingAsync_ = operation;
    pendingAsyncEntry_ = entry;
    return operation;
}

void SceneManager::LoadSceneNow(std::string_view name) {
    const Entry* entry = Find(name);
    if (!entry) {
        Log::Error("no scene named \"", name, "\" is registered");
        return;
    }
    SwitchTo(*entry);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Moves the whole tree from its root, since a child left under a parent in the active scene
    // would go down with that parent.
    persistent_->AdoptTree(object.transform().root().gameObject());
}

void SceneManager::ProcessPendingLoad() {
    if (pending_) {
        // Cleared before the switch, so that a load requested by the new scene's builder is kept
        // for the next call.
        const Entry* entry = std::exchange(pending_, nullptr);
        SwitchTo(*entry);
        return;
    }
    if (!pendingAsync_) return;
    // An asynchronous load takes at least two calls: the first moves progress from 0 to 0.9, and a
    // later one switches once activation is allowed.
    if (pendingAsync_->progress < 0.9f) {
        pendingAsync_->progress = 0.9f;  // ready; held until activation is allowed
        return;
    }
    if (!pendingAsync_->allowSceneActivation) return;
    auto operation = std::exchange(pendingAsync_, nullptr);
    const Entry* entry = std::exchange(pendingAsyncEntry_, nullptr);
    SwitchTo(*entry);
    operation->progress = 1;
    operation->isDone = true;
}

// The order matters: the old roots are destroyed and the systems told while the old scene is still
// the active one, then the new scene takes its place before its builder runs. The load time is set
// before building, so timeSinceLevelLoad counts from here.
void SceneManager::SwitchTo(const Entry& entry) {
    Engine& engine = Engine::Instance();
    // The roots come as a separate list, so the loop does not depend on objects_ staying
    // unchanged.
    for (GameObject* root : active_->GetRootGameObjects()) engine.DestroyNow(*root);
    for (auto& system : engine.systems_) system->OnSceneUnloaded();

    active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
    engine.clock().levelLoadTime = engine.clock().time;
    engine.BeginConstruction();
    entry.builder(*active_);
    engine.EndConstruction(nullptr);
}

void SceneManager::UnloadAll() {
    Engine& engine = Engine::Instance();
    for (Scene* scene : LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) engine.DestroyNow(*root);
    }
}

}  // namespace velmora
