#pragma once
// For the store-fault tests: the faults another program or a crash leaves a profile in.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace velmora::store_faults {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Another program with the store open in a write transaction: SQLite's write lock, held until it goes.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() {
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;
    bool ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

inline // Commits one more value into the store's log, leaves the log unfolded as a killed program
// would, and breaks a byte of the commit's last frame; a copy of the damaged log is kept as
// "damaged-log-as-found" for comparison.
std::shared_ptr<void> DamageTheLastLogFrame(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES ('Lost', 1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const fs::path journal = file.string() + "-wal";
    std::string bytes = ReadAll(journal);
    if (bytes.size() < 4096) return nullptr;
    bytes[bytes.size() - 100] ^= 0x5A;
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
    std::ofstream(file.parent_path() / "damaged-log-as-found", std::ios::binary) << bytes;
    return std::make_shared<int>(0);
}

}  // namespace velmora::store_faults
