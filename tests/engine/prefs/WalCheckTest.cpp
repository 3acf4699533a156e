#include "engine/prefs/WalCheck.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Paths.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

// A log left unfolded, as after a killed program: `commits` commits, and, when `restarted`, a
// checkpoint first so the log starts a new round over the frames of the old one.
fs::path LeaveALog(const fs::path& folder, int commits, bool restarted) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "store.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t (v);", nullptr, nullptr, nullptr);
    const auto commit = [&](int n) {
        for (int i = 0; i < n; ++i) sqlite3_exec(db, "INSERT INTO t VALUES (randomblob(3000));", nullptr, nullptr, nullptr);
    };
    if (restarted) {
        commit(20);
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    commit(commits);
    sqlite3_close(db);
    return file.string() + "-wal";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Overwrite(const fs::path& file, std::size_t at, char byte) {
    std::string bytes = ReadAll(file);
    bytes[at] = static_cast<char>(bytes[at] ^ byte);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(WalCheckTest, HealthyLogsPassAndDamageIsFoundWhereItIs) {
    const fs::path root = Paths::UserDataDir() / "wal-check";
    constexpr std::size_t kFrame = 24 + 4096;

    EXPECT_FALSE(FindWalDamage(root / "missing-wal"));
    const fs::path healthy = LeaveALog(root / "healthy", 5, false);
    ASSERT_GT(fs::file_size(healthy), 32 + 5 * kFrame);
    EXPECT_FALSE(FindWalDamage(healthy));
    // A new round's frames over the old round's: the old ones end the log, they are not damage.
    const fs::path restarted = LeaveALog(root / "restarted", 2, true);
    EXPECT_GT(fs::file_size(restarted), 32 + 10 * kFrame) << "the old round's frames are still in the file";
    EXPECT_FALSE(FindWalDamage(restarted));

    const fs::path frame = LeaveALog(root / "frame", 5, false);
    Overwrite(frame, 32 + 3 * kFrame + 24 + 1000, 0x01);  // in the page of the fourth frame
    const std::optional<WalDamage> damage = FindWalDamage(frame);
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->goodFrames, 3u);
    EXPECT_EQ(damage->what, "frame 4 fails its checksum");

    const fs::path header = LeaveALog(root / "header", 2, false);
    Overwrite(header, 12, 0x01);  // the checkpoint sequence, under the header's checksum
    ASSERT_TRUE(FindWalDamage(header));
    EXPECT_EQ(FindWalDamage(header)->what, "its header is damaged");

    const fs::path cut = LeaveALog(root / "cut", 2, false);
    fs::resize_file(cut, fs::file_size(cut) - 100);
    ASSERT_TRUE(FindWalDamage(cut));
    EXPECT_NE(FindWalDamage(cut)->what.find("is cut short"), std::string::npos);
    fs::remove_all(root);
}

}  // namespace
}  // namespace velmora
