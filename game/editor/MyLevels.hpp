#pragma once
// "My levels": the player's own and imported levels, each with a picture of it (drawn headless
// by the offscreen renderer), its mode and whether it is ready (its solution proven), to play,
// edit, duplicate, delete (after a confirm card) or share as a code on the clipboard; "Import"
// takes a code from the clipboard, or a level file dropped on the window. Whatever comes from
// outside is checked as a level file is, and a bad one is one line on the screen.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "game/editor/LevelStore.hpp"

namespace velmora {

class Bitmap;
class GameObject;
class Scene;
class Text;

inline constexpr int kMyLevelsSceneIndex = 11;
void BuildMyLevelsScene(Scene& scene);

// A picture of a kept level as it looks when played, from the cache (drawn again when the level
// is newer than it); null when it cannot be drawn.
std::shared_ptr<Bitmap> LevelThumbnail(const std::filesystem::path& levelFile);

class MyLevelsScreen : public Component {
public:
    static constexpr int kRowsPerPage = 5;

    Ref<GameObject> list;     // the rows are rebuilt under it
    Ref<Text> status;         // what the last share or import said
    Ref<Text> pageLabel;
    Ref<GameObject> confirm;  // the "Delete it?" card
    Ref<Text> confirmText;
    LevelStore store;

    void Awake() override;
    void OnDestroy() override;

    void Rebuild();
    void Play(const std::string& name);
    void Edit(const std::string& name);
    void Duplicate(const std::string& name);
    void AskDelete(const std::string& name);
    void ConfirmDelete(bool yes);
    void Share(const std::string& name);
    // From a code on the clipboard.
    void ImportFromClipboard();
    // From a code's text, or (`isFile`) a level file's path.
    void Import(const std::string& codeOrFile, bool isFile);
    void TurnPage(int by);
    void NewLevel();

    const std::string& statusLine() const;
    std::vector<std::string> shown() const { return shown_; }

private:
    void Say(std::string line, bool fault);
    std::string FreeName(const std::string& base) const;

    int page_ = 0;
    std::string pendingDelete_;
    std::vector<std::string> shown_;
    Delegate<std::string> dropped_;
};

}  // namespace velmora
