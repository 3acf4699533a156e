#pragma once
// The preference store: integers, floats and strings by key, kept in an SQLite file.
// Every write is committed at once; reads come from an in-memory copy, so they are cheap enough
// to happen every frame. A write the disk refuses (full, read-only, locked) stays queued in
// memory and is retried with every later write and at every Sync; the game is told once when
// saving stops working and once when it works again. No call during play waits for another
// program's lock: the write is queued and tried again a few times a second until the lock goes.
// Main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Event.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// Where a store purchase stands: paid by the player, credited to the profile, confirmed to the
// store (which then consumes it, or keeps it as owned). A purchase moves only forwards.
enum class PurchaseState { Paid = 0, Credited = 1, Confirmed = 2 };
const char* ToString(PurchaseState state);

struct PurchaseRecord {
    std::string transactionId;
    std::string productId;
    PurchaseState state = PurchaseState::Paid;
};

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
    // Sets the current store aside, open as it is, with a fresh in-memory one in its place (a
    // level tried out or proven from inside the game plays on a profile of its own), and puts it
    // back afterwards; the stand-in is dropped.
    static std::unique_ptr<Prefs> SetAside();
    static void PutBack(std::unique_ptr<Prefs> store);
    // Closes the current store's file (Sync first, for writes still held back); the next use
    // starts an in-memory store. For the end of the program.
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

    // ---- Store purchases, in a table "purchases" of the same file (so they pass the same checks and
    // are moved aside with the profile): a purchase paid for is never lost before it is credited.
    std::optional<PurchaseRecord> FindPurchase(std::string_view transactionId) const;
    // Every purchase, in the order they were first recorded.
    std::vector<PurchaseRecord> Purchases() const;
    // Adds the purchase or moves it on; a state never goes back (a confirmed purchase stays so).
    void RecordPurchase(const PurchaseRecord& purchase);

    // Runs `writes` (Set* and RecordPurchase calls) as one commit, so a crash keeps all of them or
    // none. False when the file did not take them: they then wait in memory, all together, for
    // the next write that works.
    bool WriteTogether(const std::function<void()>& writes);

    // The backing file; empty for an in-memory store.
    std::filesystem::path file() const { return file_; }

    // Whether everything written so far has reached the file (always true in memory).
    bool savingWorks() const { return problem_.empty(); }
    // Why writes are not reaching the file ("disk full", "the profile is read-only" ...); empty
    // while saving works.
    const std::string& saveProblem() const { return problem_; }
    // Values written in this run that the file does not hold yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }

    // Another try at writes held back by another program's lock, at most a few times a second
    // and without waiting; the engine calls it once a frame.
    void RetryIfLocked();
    // For the end of the program: gives another program's lock up to `patience` to go, so that
    // everything this run wrote reaches the file, then Sync. Says so in the log if it gives up.
    void SaveBeforeExit(std::chrono::milliseconds patience);

    // How store calls met another program's lock since the store opened: how many found the
    // file locked, and the longest any of them waited for it (they do not wait: the write is
    // queued instead, so this stays near zero).
    struct LockWaits {
        int refused = 0;
        std::chrono::microseconds longest{0};
    };
    const LockWaits& lockWaits() const { return lockWaits_; }

    // A file found at the profile's place that could not be used (damaged, or not a profile of
    // this game) and was moved aside on opening, exactly as it was: where it is kept now and why.
    struct KeptFile {
        std::filesystem::path aside;
        std::string reason;
    };
    const std::optional<KeptFile>& keptFile() const { return kept_; }

    // Makes every committed write durable against power loss (a checkpoint that syncs the journal
    // and the file), after one more try at anything queued. Commits between two syncs are safe
    // from a crash of the game, not from a power cut; call it where losing progress would hurt:
    // a level's end, a credit, the daily reset, exit.
    void Sync();

    // Raised when saving stops working (with the reason) and when it works again (empty reason).
    static inline Event<std::string> OnSavingChanged;
    // Raised after each Sync, so a platform whose files are not lasting by themselves (the
    // browser page's) can copy the store to where they are.
    static inline Event<> OnSynced;

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };

    enum class OpenResult { Ok, Busy, Unusable };

    // SQLite's busy handler: waits up to lockPatience_ for another connection's lock (only while
    // opening), and keeps lockWaits_.
    static int OnBusy(void* store, int attempts);
    static int Prepare(sqlite3* db, const char* sql, std::unique_ptr<sqlite3_stmt, FinalizeStatement>& statement);

    static std::unique_ptr<Prefs> Create(const std::filesystem::path& file);
    OpenResult TryOpen(const std::filesystem::path& file, std::string& reason);
    void Store(std::string_view key, Value value);
    // Writes one value; the SQLite result code (SQLITE_DONE when it reached the file).
    int Persist(std::string_view key, const Value& value);
    bool RetryUnsaved();
    // Runs the schema and prepares the statements when the file was locked at start.
    int EnsureSchema();
    void StartLocked(std::size_t savedValues);
    void NoteFailure(std::string_view key, int code);
    void NoteSaved();
    bool OpenReadOnly(const std::filesystem::path& file, std::string& reason);
    bool Load(sqlite3* db, ValueMap& loaded, int& code);
    static bool LoadPurchases(sqlite3* db, std::vector<PurchaseRecord>& loaded, int& code);
    int PersistPurchase(const PurchaseRecord& purchase);
    PurchaseRecord* FindPurchaseRecord(std::string_view transactionId);

    ValueMap values_;
    std::filesystem::path file_;
    // Declared before the statement so the statement is finalized before the connection closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsertPurchase_;
    std::vector<PurchaseRecord> purchases_;  // in the order first recorded
    // Keys whose latest value the file does not hold yet, and purchases likewise.
    ValueMap unsaved_;
    std::vector<std::string> unsavedPurchases_;
    // A WriteTogether in progress: what it wrote, and whether the file refused any of it.
    bool batching_ = false;
    bool batchFailed_ = false;
    std::vector<std::string> batchKeys_;
    std::vector<std::string> batchPurchases_;
    std::string problem_;
    int lastFailureCode_ = 0;
    int failedWrites_ = 0;
    // The file was locked by another program at start before the schema could be checked.
    bool schemaPending_ = false;
    std::chrono::milliseconds lockPatience_{0};
    std::chrono::steady_clock::time_point busySince_;
    std::chrono::steady_clock::time_point nextLockRetry_;
    LockWaits lockWaits_;
    std::optional<KeptFile> kept_;
};

}  // namespace velmora
