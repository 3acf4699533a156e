#include "engine/prefs/Prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace velmora {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Prefs> current;

// The value column has no declared type on purpose: SQLite then keeps each value's own storage
// class, so a float 2.0 or a string "42" comes back as what was written, not as an integer.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value);";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value;";
constexpr const char* kLoad = "SELECT key, value FROM prefs;";

// A connection that waits this long for another writer before giving up; a second copy of the
// game holding the file briefly should not make us treat a good profile as damaged.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kInMemoryNote = "; keeping the profile in memory for this run";

bool Exists(const fs::path& path) {
    std::error_code ignored;
    const auto type = fs::symlink_status(path, ignored).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : size;
}

std::string UtcStamp() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// SQLite keeps the -wal and -shm files beside the database; a copy moved aside keeps them under
// its new name so it can still be opened whole.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// A name that no earlier damaged copy holds, so moving one aside never replaces another.
fs::path AsideName(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
    fs::path candidate = base;
    for (int n = 2; Exists(candidate) || Exists(WithSuffix(candidate, "-wal")); ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

bool AnythingAt(const fs::path& file) { return Exists(file) || Exists(WithSuffix(file, "-wal")); }

bool MoveAside(const fs::path& file, const fs::path& aside, std::string& why) {
    std::error_code error;
    if (Exists(file)) fs::rename(file, aside, error);
    for (const char* companion : kCompanions) {
        if (error) break;
        if (const auto from = WithSuffix(file, companion); Exists(from)) fs::rename(from, WithSuffix(aside, companion), error);
    }
    if (error) why = error.message();
    return !error;
}

// A lock held by another process says nothing about the file's health.
bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite reads a null pointer as SQL NULL, even with a zero length; an empty view may carry one.
const char* TextOf(std::string_view text) { return text.empty() ? "" : text.data(); }

template <typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void Prefs::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Prefs::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Prefs::Prefs(Passkey) {}
Prefs::~Prefs() = default;

Prefs& Prefs::Instance() {
    if (!current) current = std::make_unique<Prefs>(Passkey{});
    return *current;
}

void Prefs::Open(const fs::path& file) {
    // Let go of the old connection first, so reopening the same file sees everything it wrote.
    current.reset();
    current = Create(file);
}

void Prefs::OpenInMemory() { current = std::make_unique<Prefs>(Passkey{}); }

void Prefs::Close() { current.reset(); }

fs::path Prefs::DefaultFile() { return Paths::UserDataDir() / "prefs.sqlite"; }

std::unique_ptr<Prefs> Prefs::Create(const fs::path& file) {
    auto store = std::make_unique<Prefs>(Passkey{});
    std::error_code ignored;  // a folder that cannot be made shows up as the open failing
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);

    std::string reason;
    switch (store->TryOpen(file, reason)) {
        case OpenResult::Ok: return store;
        case OpenResult::Busy:
            Log::Error("prefs: ", file.string(), " is in use by another process (", reason, ")", kInMemoryNote);
            return store;
        case OpenResult::Unusable: break;
    }
    if (!AnythingAt(file)) {
        Log::Error("prefs: cannot create ", file.string(), " (", reason, ")", kInMemoryNote);
        return store;
    }

    // Progress is never deleted: the damaged file stays on disk for whoever wants to rescue it.
    const fs::path aside = AsideName(file);
    if (std::string why; !MoveAside(file, aside, why)) {
        Log::Error("prefs: ", file.string(), " is unusable (", reason, ") and could not be moved aside (", why, ")",
                   kInMemoryNote);
        return store;
    }
    Log::Error("prefs: ", file.string(), " is unusable (", reason, "); moved it to ", aside.string(),
               " and started a fresh store");
    if (store->TryOpen(file, reason) != OpenResult::Ok)
        Log::Error("prefs: cannot start a fresh store at ", file.string(), " (", reason, ")", kInMemoryNote);
    return store;
}

Prefs::OpenResult Prefs::TryOpen(const fs::path& file, std::string& reason) {
    // SQLite silently deletes a -wal whose database is empty or missing, and that journal may be
    // all that is left of a profile.
    if (SizeOf(file) == 0 && SizeOf(WithSuffix(file, "-wal")) > 0) {
        reason = "a journal without its database";
        return OpenResult::Unusable;
    }

    sqlite3* opened = nullptr;
    const int openCode = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> db(opened);
    const auto fail = [&](int code) {
        reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code);
        return IsBusy(code) ? OpenResult::Busy : OpenResult::Unusable;
    };
    if (openCode != SQLITE_OK) return fail(openCode);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Closing normally folds the -wal into the database and deletes it; until the file has passed
    // its checks, it must be left as found so it can be moved aside whole.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checked before anything is written (the WAL switch rewrites the header), so a damaged file
    // is moved aside exactly as it was found.
    {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check;", -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> check(raw);
        if (code != SQLITE_OK) return fail(code);
        code = sqlite3_step(check.get());
        if (code == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (verdict == nullptr || std::string_view(verdict) != "ok") {
                reason = verdict ? verdict : "integrity check failed";
                std::replace(reason.begin(), reason.end(), '\n', ' ');  // the log takes one line
                return OpenResult::Unusable;
            }
        } else if (code != SQLITE_DONE) {
            return fail(code);
        }
    }

    if (const int code = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK)
        return fail(code);

    decltype(values_) loaded;
    {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db.get(), kLoad, -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> rows(raw);
        if (code != SQLITE_OK) return fail(code);
        while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
            if (keyText == nullptr) continue;
            std::string key(keyText, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
            switch (sqlite3_column_type(rows.get(), 1)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
                    // Only this store writes the file, and it writes 32-bit values; anything wider
                    // was not ours, and reading it as missing is safer than truncating it.
                    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                        Log::Warning("prefs: ignoring out-of-range value of \"", key, "\" in ", file.string());
                        break;
                    }
                    loaded.emplace(std::move(key), static_cast<int>(number));
                    break;
                }
                case SQLITE_FLOAT:
                    loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows.get(), 1)));
                    break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
                    loaded.emplace(std::move(key),
                                   std::string(text, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 1))));
                    break;
                }
                default: break;  // NULL (a NaN float is stored as NULL) or a blob: reads as missing
            }
        }
        if (code != SQLITE_DONE) return fail(code);
    }

    sqlite3_stmt* raw = nullptr;
    if (const int code = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return fail(code);
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    upsert_.reset();
    db_ = std::move(db);
    upsert_.reset(raw);
    values_ = std::move(loaded);
    file_ = file;
    return OpenResult::Ok;
}

int Prefs::GetInt(std::string_view key, int def) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return def;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return def;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : def;
}

std::string Prefs::GetString(std::string_view key, std::string def) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return def;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : def;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::SetInt(std::string_view key, int value) { Store(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void Prefs::Store(std::string_view key, Value value) {
    // Memory first: even when the disk refuses the write, the rest of this run sees the new value.
    auto found = values_.find(key);
    if (found == values_.end())
        found = values_.emplace(std::string(key), std::move(value)).first;
    else
        found->second = std::move(value);
    Persist(found->first, found->second);
}

void Prefs::Persist(std::string_view key, const Value& value) {
    if (!upsert_) return;
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text(statement, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    std::visit(Overloaded{
                   [&](int number) { sqlite3_bind_int(statement, 2, number); },
                   [&](float number) { sqlite3_bind_double(statement, 2, static_cast<double>(number)); },
                   [&](const std::string& text) {
                       sqlite3_bind_text(statement, 2, TextOf(text), static_cast<int>(text.size()), SQLITE_STATIC);
                   },
               },
               value);
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error("prefs: could not save \"", key, "\" to ", file_.string(), " (", sqlite3_errmsg(db_.get()), ")");
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace velmora
