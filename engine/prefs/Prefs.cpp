#include "engine/prefs/Prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/prefs/WalCheck.hpp"

namespace velmora {
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Prefs> current;

// The value column has no declared type on purpose: SQLite then keeps each value's own storage
// class, so a float 2.0 or a string "42" comes back as what was written, not as an integer.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS purchases (transaction_id TEXT PRIMARY KEY NOT NULL, product TEXT NOT NULL,"
    " state TEXT NOT NULL);";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value;";
constexpr const char* kLoad = "SELECT key, value FROM prefs;";
constexpr const char* kUpsertPurchase =
    "INSERT INTO purchases (transaction_id, product, state) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (transaction_id) DO UPDATE SET product = excluded.product, state = excluded.state;";
constexpr const char* kHasPurchases = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'purchases';";
constexpr const char* kLoadPurchases = "SELECT transaction_id, product, state FROM purchases ORDER BY rowid;";

constexpr PurchaseState kPurchaseStates[] = {PurchaseState::Paid, PurchaseState::Credited, PurchaseState::Confirmed};

std::optional<PurchaseState> PurchaseStateNamed(std::string_view name) {
    for (PurchaseState state : kPurchaseStates)
        if (name == ToString(state)) return state;
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}
// The one table this store writes, as it makes it: any other shape was not made by us and could
// never take a write (a key column of another type refuses every text key).
constexpr const char* kShape =
    "SELECT name, type, pk FROM pragma_table_info('prefs');";
// Everything of the file's schema that this store does not make: tables, views, triggers and
// indexes of another program (SQLite's own objects are named sqlite_...).
constexpr const char* kForeignObjects =
    "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
    " AND NOT (type = 'table' AND name IN ('prefs', 'purchases'));";
// Takes the write lock and lets it go again: a file that only looks healthy (read-only, or in a
// folder where the journal cannot be made) fails here instead of on the player's first save.
constexpr const char* kWriteProbe = "BEGIN IMMEDIATE; ROLLBACK;";

// Opening waits this long for another program's write lock, so one holding the file briefly
// does not send this run's writes to the queue. During play nothing waits for a lock: a write
// meeting one is queued, and the queue is tried again every kLockRetryInterval.
constexpr std::chrono::milliseconds kOpenPatience{2000};
constexpr std::chrono::milliseconds kBusyStep{10};
constexpr std::chrono::milliseconds kLockRetryInterval{250};

constexpr const char* kInMemoryNote = "; keeping the profile in memory for this run";
// What the save notice says when no file could be had for the profile at all.
constexpr const char* kCannotMakeProfile = "the profile cannot be made there";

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

// SQLite drops a log's frames from the first damaged one on, without a word and for good (the
// log is folded in and deleted at the next close): a copy of the whole log is kept beside the
// store first, so whatever those frames held can still be rescued.
void KeepDamagedJournal(const fs::path& file) {
    const fs::path journal = WithSuffix(file, "-wal");
    if (SizeOf(journal) == 0) return;
    const std::optional<WalDamage> damage = FindWalDamage(journal);
    if (!damage) return;
    fs::path kept = WithSuffix(journal, ".damaged-" + UtcStamp());
    for (int n = 2; Exists(kept); ++n) kept = WithSuffix(journal, ".damaged-" + UtcStamp() + "-" + std::to_string(n));
    std::error_code error;
    if (fs::copy_file(journal, kept, fs::copy_options::none, error))
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write, error);
    const std::string frames = std::to_string(damage->goodFrames) + (damage->goodFrames == 1 ? " frame" : " frames");
    if (error) {
        Log::Error("prefs: the journal ", journal.string(), " is damaged (", damage->what, "); only the ", frames,
                   " before it can be read, and the journal could not be kept (", error.message(), ")");
        return;
    }
    Log::Error("prefs: the journal ", journal.string(), " is damaged (", damage->what, "); only the ", frames,
               " before it can be read, and the whole journal was kept as ", kept.string());
}

// The profile is the player's own: a new file is made readable by its owner only (SQLite gives
// its journal files the same rights).
void CreateOwnerOnly(const fs::path& file) {
    if (Exists(file)) return;
    if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR); fd >= 0)
        ::close(fd);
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

bool IsReadOnly(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// A path as the path of a file: URI, with the characters a URI gives a meaning escaped.
std::string UriPath(const fs::path& file) {
    std::string out;
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

bool HasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* raw = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1;", -1, &raw, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(raw, 1, name, -1, SQLITE_STATIC);
        found = sqlite3_step(raw) == SQLITE_ROW;
    }
    sqlite3_finalize(raw);
    return found;
}

// What the player is told when a write does not reach the file.
std::string ProblemOf(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL: return "disk full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "the profile is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "the profile is in use by another program";
        case SQLITE_IOERR: return "the disk refused the write";
        default: return sqlite3_errstr(code);
    }
}

// SQLite reads a null pointer as SQL NULL, even with a zero length; an empty view may carry one.
const char* TextOf(std::string_view text) { return text.empty() ? "" : text.data(); }

template <typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

const char* ToString(PurchaseState state) {
    switch (state) {
        case PurchaseState::Paid: return "paid";
        case PurchaseState::Credited: return "credited";
        case PurchaseState::Confirmed: return "confirmed";
    }
    return "paid";
}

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

std::unique_ptr<Prefs> Prefs::SetAside() {
    std::unique_ptr<Prefs> kept = std::move(current);
    if (kept) kept->Sync();
    current = std::make_unique<Prefs>(Passkey{});
    return kept;
}

void Prefs::PutBack(std::unique_ptr<Prefs> store) { current = std::move(store); }

void Prefs::Close() { current.reset(); }

fs::path Prefs::DefaultFile() { return Paths::UserDataDir() / "prefs.sqlite"; }

std::unique_ptr<Prefs> Prefs::Create(const fs::path& file) {
    auto store = std::make_unique<Prefs>(Passkey{});
    std::error_code ignored;  // a folder that cannot be made shows up as the open failing
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);

    if (!Exists(WithSuffix(file, "-wal"))) CreateOwnerOnly(file);
    KeepDamagedJournal(file);

    std::string reason;
    switch (store->TryOpen(file, reason)) {
        case OpenResult::Ok: return store;
        case OpenResult::Busy:
            // Not even readable: nothing this run does can be put together with what it holds.
            Log::Error("prefs: ", file.string(), " is locked by another program and cannot be read (", reason, ")",
                       kInMemoryNote, ", none of it is saved");
            store->problem_ = ProblemOf(SQLITE_BUSY);
            return store;
        case OpenResult::Unusable: break;
    }
    if (!AnythingAt(file)) {
        Log::Error("prefs: cannot create ", file.string(), " (", reason, ")", kInMemoryNote);
        store->problem_ = kCannotMakeProfile;
        return store;
    }

    // Progress is never deleted: the damaged file stays on disk for whoever wants to rescue it.
    const fs::path aside = AsideName(file);
    if (std::string why; !MoveAside(file, aside, why)) {
        Log::Error("prefs: ", file.string(), " is unusable (", reason, ") and could not be moved aside (", why, ")",
                   kInMemoryNote);
        store->problem_ = kCannotMakeProfile;
        return store;
    }
    Log::Error("prefs: ", file.string(), " is unusable (", reason, "); moved it to ", aside.string(),
               " and started a fresh store");
    store->kept_ = KeptFile{aside, reason};
    CreateOwnerOnly(file);
    if (store->TryOpen(file, reason) != OpenResult::Ok) {
        Log::Error("prefs: cannot start a fresh store at ", file.string(), " (", reason, ")", kInMemoryNote);
        store->problem_ = kCannotMakeProfile;
    }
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
        if (IsBusy(code)) return OpenResult::Busy;
        // A folder where the journal cannot be made: the file may still be a healthy profile.
        if (IsReadOnly(code) && SizeOf(file) > 0) {
            db.reset();
            if (std::string why; OpenReadOnly(file, why)) return OpenResult::Ok;
        }
        return OpenResult::Unusable;
    };
    if (openCode != SQLITE_OK) return fail(openCode);
    // SQLite falls back to reading a file it may not write; such a store would lose every save.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        db.reset();
        return OpenReadOnly(file, reason) ? OpenResult::Ok : OpenResult::Unusable;
    }
    lockPatience_ = kOpenPatience;
    sqlite3_busy_handler(db.get(), &Prefs::OnBusy, this);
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

    // Also before anything is written: a table of another shape means the file is not ours.
    {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db.get(), kShape, -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> columns(raw);
        if (code != SQLITE_OK) return fail(code);
        int seen = 0;
        bool keyIsText = false;
        bool hasValue = false;
        while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
            ++seen;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
            const std::string_view column = name ? name : "";
            if (column == "key") keyIsText = type && std::string_view(type) == "TEXT" && sqlite3_column_int(columns.get(), 2) == 1;
            if (column == "value") hasValue = true;
        }
        if (code != SQLITE_DONE) return fail(code);
        if (seen > 0 && !(keyIsText && hasValue)) {
            reason = "its prefs table has a shape this game never writes";
            return OpenResult::Unusable;
        }
    }
    // Another program's database given as the profile: writing our tables into it would spoil it.
    {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db.get(), kForeignObjects, -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> objects(raw);
        if (code != SQLITE_OK) return fail(code);
        if ((code = sqlite3_step(objects.get())) == SQLITE_ROW) {
            reason = "it is not a profile of this game: it holds the " + ColumnText(objects.get(), 0) + " \"" +
                     ColumnText(objects.get(), 1).substr(0, 64) + "\"";
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            return OpenResult::Unusable;
        }
        if (code != SQLITE_DONE) return fail(code);
    }

    // Another program holding the write lock past the patience leaves the file readable (a read
    // needs no write lock): play from what it holds and queue this run's writes until it lets go.
    bool locked = false;
    bool schemaPending = false;
    if (const int code = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK) {
        if (IsBusy(code)) {
            locked = schemaPending = true;
        } else if (IsReadOnly(code) || sqlite3_db_readonly(db.get(), "main") == 1) {
            db.reset();
            return OpenReadOnly(file, reason) ? OpenResult::Ok : OpenResult::Unusable;
        } else {
            return fail(code);
        }
    }
    if (!locked) {
        if (const int code = sqlite3_exec(db.get(), kWriteProbe, nullptr, nullptr, nullptr); code != SQLITE_OK) {
            if (IsBusy(code)) {
                locked = true;
            } else {
                db.reset();
                return OpenReadOnly(file, reason) ? OpenResult::Ok : OpenResult::Unusable;
            }
        }
    }

    ValueMap loaded;
    // A file locked before its first schema ran may have no table yet: it holds nothing then.
    if (!schemaPending || HasTable(db.get(), "prefs"))
        if (int code = SQLITE_OK; !Load(db.get(), loaded, code)) return fail(code);
    std::vector<PurchaseRecord> purchases;
    if (int code = SQLITE_OK; !LoadPurchases(db.get(), purchases, code)) return fail(code);

    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsertPurchase;
    if (!schemaPending) {
        if (const int code = Prepare(db.get(), kUpsert, upsert); code != SQLITE_OK) return fail(code);
        if (const int code = Prepare(db.get(), kUpsertPurchase, upsertPurchase); code != SQLITE_OK) return fail(code);
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    upsert_.reset();
    upsertPurchase_.reset();
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    upsertPurchase_ = std::move(upsertPurchase);
    values_ = std::move(loaded);
    purchases_ = std::move(purchases);
    file_ = file;
    schemaPending_ = schemaPending;
    lockPatience_ = std::chrono::milliseconds(0);
    lockWaits_ = {};
    if (locked) StartLocked(values_.size());
    return OpenResult::Ok;
}

void Prefs::StartLocked(std::size_t savedValues) {
    lastFailureCode_ = SQLITE_BUSY;
    problem_ = ProblemOf(SQLITE_BUSY);
    Log::Error("prefs: ", file_.string(), " is locked by another program; playing from its ", savedValues,
               " saved values and saving this run's changes as soon as it lets go");
}

int Prefs::Prepare(sqlite3* db, const char* sql, std::unique_ptr<sqlite3_stmt, FinalizeStatement>& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return code;
    }
    statement.reset(raw);
    return SQLITE_OK;
}

int Prefs::EnsureSchema() {
    if (!schemaPending_) return SQLITE_OK;
    if (const int code = sqlite3_exec(db_.get(), kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK) return code;
    if (const int code = Prepare(db_.get(), kUpsert, upsert_); code != SQLITE_OK) return code;
    if (const int code = Prepare(db_.get(), kUpsertPurchase, upsertPurchase_); code != SQLITE_OK) return code;
    schemaPending_ = false;
    return SQLITE_OK;
}

int Prefs::OnBusy(void* store, int attempts) {
    Prefs& prefs = *static_cast<Prefs*>(store);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0) prefs.busySince_ = now;
    const auto waited = now - prefs.busySince_;
    if (waited < prefs.lockPatience_) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kBusyStep, prefs.lockPatience_ - waited));
        return 1;
    }
    ++prefs.lockWaits_.refused;
    prefs.lockWaits_.longest =
        std::max(prefs.lockWaits_.longest, std::chrono::duration_cast<std::chrono::microseconds>(waited));
    return 0;
}

// A healthy profile that cannot be written (a read-only file or folder) is still the player's
// progress: play from it, keep this run's changes in memory, and say so once.
bool Prefs::OpenReadOnly(const fs::path& file, std::string& reason) {
    // Immutable: no lock and no shared-memory file, neither of which a read-only folder can hold.
    sqlite3* opened = nullptr;
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    const int openCode = sqlite3_open_v2(uri.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> db(opened);
    if (openCode != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openCode);
        return false;
    }
    ValueMap loaded;
    int code = SQLITE_OK;
    // An empty read-only file has no table yet: it simply holds nothing.
    if (!Load(db.get(), loaded, code) && !(code == SQLITE_ERROR && SizeOf(file) == 0)) {
        reason = sqlite3_errmsg(db.get());
        return false;
    }
    std::vector<PurchaseRecord> purchases;
    if (!LoadPurchases(db.get(), purchases, code)) {
        reason = sqlite3_errmsg(db.get());
        return false;
    }
    upsert_.reset();
    upsertPurchase_.reset();
    db_.reset();
    values_ = std::move(loaded);
    purchases_ = std::move(purchases);
    file_ = file;
    problem_ = ProblemOf(SQLITE_READONLY);
    Log::Error("prefs: ", file.string(), " cannot be written (", problem_, "); playing from its ", values_.size(),
               " saved values and keeping this run's changes in memory");
    return true;
}

bool Prefs::Load(sqlite3* db, ValueMap& loaded, int& code) {
    const std::string file = sqlite3_db_filename(db, "main") ? sqlite3_db_filename(db, "main") : "";
    {
        sqlite3_stmt* raw = nullptr;
        code = sqlite3_prepare_v2(db, kLoad, -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, FinalizeStatement> rows(raw);
        if (code != SQLITE_OK) return false;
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
                        Log::Warning("prefs: ignoring out-of-range value of \"", key, "\" in ", file);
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
        return code == SQLITE_DONE;
    }
}

// A profile from before purchases were kept has no table yet: it simply holds none.
bool Prefs::LoadPurchases(sqlite3* db, std::vector<PurchaseRecord>& loaded, int& code) {
    const std::string file = sqlite3_db_filename(db, "main") ? sqlite3_db_filename(db, "main") : "";
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db, kHasPurchases, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> probe(raw);
    if (code != SQLITE_OK) return false;
    code = sqlite3_step(probe.get());
    if (code == SQLITE_DONE) return true;
    if (code != SQLITE_ROW) return false;

    raw = nullptr;
    code = sqlite3_prepare_v2(db, kLoadPurchases, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> rows(raw);
    if (code != SQLITE_OK) return false;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        PurchaseRecord purchase{ColumnText(rows.get(), 0), ColumnText(rows.get(), 1)};
        const std::string stateName = ColumnText(rows.get(), 2);
        const std::optional<PurchaseState> state = PurchaseStateNamed(stateName);
        if (!state) {
            // Left in the file as found; a later version may know what it means.
            Log::Warning("prefs: ", file, ": purchases[", purchase.transactionId, "].state: unknown \"", stateName,
                         "\" (expected paid, credited or confirmed); ignored");
            continue;
        }
        purchase.state = *state;
        loaded.push_back(std::move(purchase));
    }
    return code == SQLITE_DONE;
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
    if (!db_) {
        if (!problem_.empty()) unsaved_.insert_or_assign(found->first, found->second);  // a read-only profile
        return;
    }
    if (batching_) batchKeys_.push_back(found->first);
    if (batching_ && batchFailed_) return;  // the batch waits whole: a write of it alone must not commit
    if (const int code = Persist(found->first, found->second); code != SQLITE_DONE) {
        unsaved_.insert_or_assign(found->first, found->second);
        if (batching_) batchFailed_ = true;
        NoteFailure(found->first, code);
        return;
    }
    unsaved_.erase(found->first);
    if (batching_) return;  // the retry waits for the batch's commit
    if (!unsaved_.empty() || !unsavedPurchases_.empty() || !problem_.empty()) {
        if (RetryUnsaved()) NoteSaved();
    }
}

std::optional<PurchaseRecord> Prefs::FindPurchase(std::string_view transactionId) const {
    for (const PurchaseRecord& purchase : purchases_)
        if (purchase.transactionId == transactionId) return purchase;
    return std::nullopt;
}

PurchaseRecord* Prefs::FindPurchaseRecord(std::string_view transactionId) {
    for (PurchaseRecord& purchase : purchases_)
        if (purchase.transactionId == transactionId) return &purchase;
    return nullptr;
}

std::vector<PurchaseRecord> Prefs::Purchases() const { return purchases_; }

void Prefs::RecordPurchase(const PurchaseRecord& purchase) {
    PurchaseRecord* record = FindPurchaseRecord(purchase.transactionId);
    if (!record) {
        purchases_.push_back(purchase);
        record = &purchases_.back();
    } else {
        record->productId = purchase.productId;
        record->state = std::max(record->state, purchase.state);
    }
    const std::string id = record->transactionId;
    const auto queue = [&] {
        if (std::find(unsavedPurchases_.begin(), unsavedPurchases_.end(), id) == unsavedPurchases_.end())
            unsavedPurchases_.push_back(id);
    };
    if (!db_) {
        if (!problem_.empty()) queue();
        return;
    }
    if (batching_) batchPurchases_.push_back(id);
    if (batching_ && batchFailed_) return;
    if (const int code = PersistPurchase(*record); code != SQLITE_DONE) {
        queue();
        if (batching_) batchFailed_ = true;
        NoteFailure("purchase " + id, code);
        return;
    }
    std::erase(unsavedPurchases_, id);
    if (batching_) return;
    if (!unsaved_.empty() || !unsavedPurchases_.empty() || !problem_.empty()) {
        if (RetryUnsaved()) NoteSaved();
    }
}

bool Prefs::WriteTogether(const std::function<void()>& writes) {
    if (batching_) {  // already inside one: it commits with the outer batch
        writes();
        return true;
    }
    if (!db_) {  // in memory, or a read-only profile
        writes();
        return problem_.empty();
    }
    int begin = EnsureSchema();
    if (begin == SQLITE_OK) begin = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    batching_ = true;
    batchFailed_ = begin != SQLITE_OK;
    batchKeys_.clear();
    batchPurchases_.clear();
    writes();
    batching_ = false;
    int commit = SQLITE_OK;
    if (!batchFailed_) commit = sqlite3_exec(db_.get(), "COMMIT;", nullptr, nullptr, nullptr);
    if (begin == SQLITE_OK && !batchFailed_ && commit == SQLITE_OK) {
        if (!unsaved_.empty() || !unsavedPurchases_.empty() || !problem_.empty()) {
            if (RetryUnsaved()) NoteSaved();
        }
        return true;
    }
    // None of it reached the file: all of it waits, together, for the next write that works.
    if (begin == SQLITE_OK && !sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
    for (const std::string& key : batchKeys_)
        if (const auto value = values_.find(key); value != values_.end()) unsaved_.insert_or_assign(key, value->second);
    for (const std::string& id : batchPurchases_)
        if (std::find(unsavedPurchases_.begin(), unsavedPurchases_.end(), id) == unsavedPurchases_.end())
            unsavedPurchases_.push_back(id);
    NoteFailure("a group of writes", begin != SQLITE_OK ? begin : commit != SQLITE_OK ? commit : lastFailureCode_);
    return false;
}

// Everything queued goes in one commit: values written together (a credit and the record that it
// was made) must never reach the file one without the other.
bool Prefs::RetryUnsaved() {
    if (unsaved_.empty() && unsavedPurchases_.empty()) return true;
    if (const int code = EnsureSchema(); code != SQLITE_OK) {
        NoteFailure("the unsaved values", code);
        return false;
    }
    if (const int code = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr); code != SQLITE_OK) {
        NoteFailure("the unsaved values", code);
        return false;
    }
    const auto fail = [&](std::string_view what, int code) {
        sqlite3_exec(db_.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
        NoteFailure(what, code);
        return false;
    };
    for (const auto& [key, value] : unsaved_)
        if (const int code = Persist(key, value); code != SQLITE_DONE) return fail(key, code);
    for (const std::string& id : unsavedPurchases_)
        if (const PurchaseRecord* record = FindPurchaseRecord(id))
            if (const int code = PersistPurchase(*record); code != SQLITE_DONE) return fail("purchase " + id, code);
    if (const int code = sqlite3_exec(db_.get(), "COMMIT;", nullptr, nullptr, nullptr); code != SQLITE_OK)
        return fail("the unsaved values", code);
    unsaved_.clear();
    unsavedPurchases_.clear();
    return true;
}

// One log line per cause, then only a count, so a full disk cannot flood the log.
void Prefs::NoteFailure(std::string_view key, int code) {
    ++failedWrites_;
    if (code == lastFailureCode_ && !problem_.empty()) return;
    lastFailureCode_ = code;
    Log::Error("prefs: could not save \"", key, "\" to ", file_.string(), " (", sqlite3_errstr(code),
               "); keeping unsaved values in memory and trying again with the next write");
    const bool wasWorking = problem_.empty();
    problem_ = ProblemOf(code);
    if (wasWorking) OnSavingChanged.Raise(problem_);
}

void Prefs::NoteSaved() {
    if (problem_.empty()) return;
    Log::Info("prefs: saving to ", file_.string(), " works again (", failedWrites_, " writes had failed; all are saved now)");
    problem_.clear();
    lastFailureCode_ = 0;
    failedWrites_ = 0;
    OnSavingChanged.Raise(std::string());
}

void Prefs::RetryIfLocked() {
    if (!db_ || !IsBusy(lastFailureCode_) || problem_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLockRetry_) return;
    nextLockRetry_ = now + kLockRetryInterval;
    if (unsaved_.empty() && unsavedPurchases_.empty()) {
        // Nothing waits, but the notice is up: see whether the lock is gone.
        int code = EnsureSchema();
        if (code == SQLITE_OK) code = sqlite3_exec(db_.get(), kWriteProbe, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) NoteSaved();
        else if (!IsBusy(code)) NoteFailure("a test write", code);
        return;
    }
    if (RetryUnsaved()) NoteSaved();
}

void Prefs::SaveBeforeExit(std::chrono::milliseconds patience) {
    const auto start = std::chrono::steady_clock::now();
    while (db_ && IsBusy(lastFailureCode_) && !problem_.empty() && (!unsaved_.empty() || !unsavedPurchases_.empty())) {
        if (RetryUnsaved()) {
            NoteSaved();
            break;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= patience) {
            Log::Error("prefs: ", file_.string(), " was still locked by another program after waiting ",
                       std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), " ms at exit; ",
                       unsaved_.size() + unsavedPurchases_.size(), " changes of this run were not saved");
            break;
        }
        std::this_thread::sleep_for(kBusyStep);
    }
    Sync();
}

void Prefs::Sync() {
    if (!db_) return;
    if ((!unsaved_.empty() || !unsavedPurchases_.empty()) && RetryUnsaved()) NoteSaved();
    // With synchronous=NORMAL a commit reaches the journal at once but the disk only here.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    OnSynced.Raise();
}

int Prefs::Persist(std::string_view key, const Value& value) {
    if (const int code = EnsureSchema(); code != SQLITE_OK) return code;
    if (!upsert_) return SQLITE_MISUSE;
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
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

int Prefs::PersistPurchase(const PurchaseRecord& purchase) {
    if (const int code = EnsureSchema(); code != SQLITE_OK) return code;
    if (!upsertPurchase_) return SQLITE_MISUSE;
    sqlite3_stmt* statement = upsertPurchase_.get();
    sqlite3_bind_text(statement, 1, TextOf(purchase.transactionId), static_cast<int>(purchase.transactionId.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, TextOf(purchase.productId), static_cast<int>(purchase.productId.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 3, ToString(purchase.state), -1, SQLITE_STATIC);
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

}  // namespace velmora
