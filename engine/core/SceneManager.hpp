#pragma once
// Registered scenes by name and build index; loading at once (at the end of the frame)
// or asynchronously with activation held back; the persistent scene of survivors.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.hpp"

namespace velmora {

// Progress of an asynchronous load: 0.9 once the scene is ready and activation is held
// back; 1 and done once it has been switched in.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(std::string name, int buildIndex, Builder builder);
    bool HasScene(std::string_view name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(registered_.size()); }

    // Replaces the active scene at the end of this frame.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Replaces the active scene now; for start-up and tests, outside the frame loop.
    void LoadSceneNow(std::string_view name);

    Scene& GetActiveScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Moves the object's root, and everything under it, into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    std::vector<Scene*> LoadedScenes() { return {active_.get(), persistent_.get()}; }

    // Called by the engine at the end of each frame.
    void ProcessPendingLoad();
    // Destroys every scene's objects; for engine shutdown.
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    const Entry* Find(std::string_view name) const;
    const Entry* Find(int buildIndex) const;
    void SwitchTo(const Entry& entry);

    std::vector<Entry> registered_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    const Entry* pending_ = nullptr;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    const Entry* pendingAsyncEntry_ = nullptr;
};

}  // namespace velmora
