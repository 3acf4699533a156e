#include "game/editor/EditorSession.hpp"

#include "game/level/LevelLoader.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

EditorSession& EditorSession::Get() {
    static EditorSession session;
    return session;
}

void EditorSession::StartNew() {
    EditorLevel level;
    level.settings.name = "My level";
    Open(std::move(level));
}

std::string EditorSession::OpenFile(const std::filesystem::path& file) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(file, LevelPieceTable());
    if (!loaded) return loaded.error;
    Open(EditorLevel::FromFile(*loaded.level));
    return {};
}

void EditorSession::Open(EditorLevel level, std::string name) {
    commands_.emplace(std::move(level), name.empty() ? std::filesystem::path("level.json") : std::filesystem::path(name + ".json"));
    storeName = std::move(name);
    selected = 0;
}

void EditorSession::EnsureOpen() {
    if (!isOpen()) StartNew();
}

}  // namespace velmora
