#pragma once
// The preference store: integers, floats and strings by key, kept in an SQLite file.
// Every write is committed at once; reads come from an in-memory copy, so they are cheap enough
// to happen every frame. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

class Prefs {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // The current store. When nothing was opened yet, an in-memory store is started so tests and
    // tools work without touching the player's profile.
    static Prefs& Instance();
    // Replaces the current store; references to the old one are no longer valid afterwards.
    // A damaged or unopenable file is moved aside and a fresh one started (never throws).
    static void Open(const std::filesystem::path& file);
    static void OpenInMemory();
    // Closes the current store's file (everything was committed as it was written); the next
    // use starts an in-memory store. For the end of the program.
    static void Close();
    // Where the game keeps the profile unless told otherwise: <user data dir>/prefs.sqlite.
    static std::filesystem::path DefaultFile();

    explicit Prefs(Passkey);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key stored with another type reads as the default, as if it were missing.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string def = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // The backing file; empty for an in-memory store.
    std::filesystem::path file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };

    enum class OpenResult { Ok, Busy, Unusable };

    static std::unique_ptr<Prefs> Create(const std::filesystem::path& file);
    OpenResult TryOpen(const std::filesystem::path& file, std::string& reason);
    void Store(std::string_view key, Value value);
    void Persist(std::string_view key, const Value& value);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    std::filesystem::path file_;
    // Declared before the statement so the statement is finalized before the connection closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;
};

}  // namespace velmora
