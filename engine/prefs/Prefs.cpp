#include "engine/prefs/Prefs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// Takes the write lock and lets it go again: a file that only looks healthy (read-only, or in a
// folder where the journal cannot be made) fails here instead of on the player's first save.
constexpr const char* kWriteProbe = "BEGIN IMMEDIATE; ROLLBACK;";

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

void Prefs::Close() { current.reset(); }

fs::path Prefs::DefaultFile() { return Paths::UserDataDir() / "prefs.sqlite"; }

std::unique_ptr<Prefs> Prefs::Create(const fs::path& file) {
    auto store = std::make_unique<Prefs>(Passkey{});
    std::error_code ignored;  // a folder that cannot be made shows up as the open failing
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);

    if (!Exists(WithSuffix(file, "-wal"))) CreateOwnerOnly(file);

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
    CreateOwnerOnly(file);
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

    if (const int code = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK) {
        if (IsReadOnly(code) || sqlite3_db_readonly(db.get(), "main") == 1) {
            db.reset();
            return OpenReadOnly(file, reason) ? OpenResult::Ok : OpenResult::Unusable;
        }
        return fail(code);
    }
    if (const int code = sqlite3_exec(db.get(), kWriteProbe, nullptr, nullptr, nullptr); code != SQLITE_OK) {
        if (IsBusy(code)) return fail(code);
        db.reset();
        return OpenReadOnly(file, reason) ? OpenResult::Ok : OpenResult::Unusable;
    }

    ValueMap loaded;
    if (int code = SQLITE_OK; !Load(db.get(), loaded, code)) return fail(code);
    std::vector<PurchaseRecord> purchases;
    if (int code = SQLITE_OK; !LoadPurchases(db.get(), purchases, code)) return fail(code);

    sqlite3_stmt* raw = nullptr;
    if (const int code = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return fail(code);
    }
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert(raw);
    raw = nullptr;
    if (const int code = sqlite3_prepare_v3(db.get(), kUpsertPurchase, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return fail(code);
    }
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsertPurchase(raw);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    upsert_.reset();
    upsertPurchase_.reset();
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    upsertPurchase_ = std::move(upsertPurchase);
    values_ = std::move(loaded);
    purchases_ = std::move(purchases);
    file_ = file;
    return OpenResult::Ok;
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
    if (!upsert_) {
        if (!problem_.empty()) unsaved_.insert_or_assign(found->first, found->second);  // a read-only profile
        return;
    }
    if (batching_) batchKeys_.push_back(found->first);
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
    if (!upsertPurchase_) {
        if (!problem_.empty()) queue();
        return;
    }
    if (batching_) batchPurchases_.push_back(id);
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
    if (!upsert_) {  // in memory, or a read-only profile
        writes();
        return problem_.empty();
    }
    const int begin = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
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
    if (begin == SQLITE_OK) sqlite3_exec(db_.get(), "ROLLBACK;", nullptr, nullptr, nullptr);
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

void Prefs::Sync() {
    if (!db_ || !upsert_) return;
    if ((!unsaved_.empty() || !unsavedPurchases_.empty()) && RetryUnsaved()) NoteSaved();
    // With synchronous=NORMAL a commit reaches the journal at once but the disk only here.
    sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    OnSynced.Raise();
}

int Prefs::Persist(std::string_view key, const Value& value) {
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
