/*
 * Keeps levels as JSON files in one folder and reads them back by name. Save and Load pass the
 * name through NameProblem before a path is built from it, and report a failure as text in the
 * result's error. Save has the loader parse the level's text before it touches the disk, so a
 * refused level does not even make the folder. The store's one field is the folder's path, so
 * Names reads the disk anew at each call.
 */
#include "game/editor/LevelStore.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/Paths.hpp"
#include "engine/core/SafeFile.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace fs = std::filesystem;

LevelStore::LevelStore(fs::path folder) : folder_(std::move(folder)) {}

fs::path LevelStore::DefaultFolder() { return Paths::UserDataDir() / "levels"; }

std::string LevelStore::NameProblem(std::string_view name) {
    if (name.empty()) return "a level needs a name";
    if (name.size() > kLongestName) return "a level's name has at most " + std::to_string(kLongestName) + " characters";
    // The parameter is an unsigned char because std::isalnum is undefined for negative values,
    // which a plain char may hold for bytes past 127.
    const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
    if (!plain) return "a level's name has only letters, digits, '-' and '_', not \"" + std::string(name) + "\"";
    return {};
}

LevelStoreResult LevelStore::Save(std::string_view name, const EditorLevel& level) const {
    LevelStoreResult result;
    if (result.error = NameProblem(name); !result.error.empty()) return result;
    result.file = FileOf(name);
    const std::string text = level.Text();
    // What the loader would refuse is never written: its line says what to mend.
    if (const LevelLoadResult read = LevelLoader::Parse(text, result.file.string(), LevelPieceTable()); !read) {
        result.error = read.error;
        return result;
    }
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        result.error = folder_.string() + ": cannot make the levels folder (" + error.message() + ")";
        return result;
    }
    // Looked at before the write, which a link could lead elsewhere. A file that does not exist
    // yet is no link, so a first save passes.
    if (fs::is_symlink(result.file, error) || fs::is_symlink(folder_, error)) {
        result.error = result.file.string() + ": is a link; a level is saved only inside the levels folder";
        return result;
    }
    WriteFileReplacing(result.file, text, result.error);
    return result;
}

LevelStoreLoad LevelStore::Load(std::string_view name) const {
    LevelStoreLoad result;
    if (result.error = NameProblem(name); !result.error.empty()) return result;
    result.file = FileOf(name);
    std::error_code error;
    if (fs::is_symlink(result.file, error)) {
        result.error = result.file.string() + ": is a link; a level is read only from inside the levels folder";
        return result;
    }
    const LevelLoadResult read = LevelLoader::LoadFile(result.file, LevelPieceTable());
    if (!read) {
        result.error = read.error;
        return result;
    }
    result.level = EditorLevel::FromFile(*read.level);
    return result;
}

std::vector<std::string> LevelStore::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that was never made yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".json" || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const std::string stem = file.stem().string();
        // A file put there by hand as "my level.json" is left out, since Load would refuse its
        // name.
        if (NameProblem(stem).empty()) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmora
