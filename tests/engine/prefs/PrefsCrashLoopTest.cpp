// A game killed at any moment loses nothing it was told was saved: a child process writes
// values as fast as it can, reporting each one once the store has taken it, and is killed with
// SIGKILL at a random moment; the file must then pass SQLite's integrity check and hold every
// reported value. A few dozen kills here; `scripts/crash-loop.sh` runs 500.
#include "engine/prefs/Prefs.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

int KillsToRun() {
    if (const char* wanted = std::getenv("VELMORA_CRASH_LOOPS")) return std::max(1, std::atoi(wanted));
    return 30;
}

// The child: from `first` on, writes key "K<n>" = n and a running "Last" = n, and reports n on
// the pipe once both are in the store. Never returns.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int first, int reportTo) {
    Log::SetQuiet(true);
    Prefs::Open(file);
    for (int n = first;; ++n) {
        Prefs::Instance().SetInt("K" + std::to_string(n), n);
        Prefs::Instance().SetInt("Last", n);
        if (!Prefs::Instance().savingWorks()) _exit(3);
        const std::string line = std::to_string(n) + "\n";
        if (write(reportTo, line.data(), line.size()) < 0) _exit(4);
    }
}

// The last value the child reported before it died, or `none`.
int LastReported(int readFrom, int none) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(readFrom, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    const auto end = text.rfind('\n');
    if (end == std::string::npos) return none;
    const auto start = text.rfind('\n', end - 1);
    return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1, end));
}

std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {  // a crash leaves the journal to recover
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else
            verdict = std::string("cannot check: ") + sqlite3_errmsg(db) + " (" + std::to_string(fs::file_size(file)) + " bytes)";
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(PrefsCrashLoopTest, AKilledWriterLosesNoAcknowledgedValue) {
    const fs::path folder = Paths::UserDataDir() / "prefs-crash-loop";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.sqlite";
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterMicros(200, 40000);

    int acknowledged = -1;  // the highest value any child reported
    const int kills = KillsToRun();
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            WriteUntilKilled(file, acknowledged + 1, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        usleep(static_cast<useconds_t>(killAfterMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ")";
        acknowledged = std::max(acknowledged, LastReported(pipeEnds[0], acknowledged));
        close(pipeEnds[0]);

        if (!fs::exists(file) || fs::file_size(file) == 0) {  // killed while the store was being made
            ASSERT_EQ(acknowledged, -1) << "values were acknowledged before the store's file held its table";
            continue;
        }
        ASSERT_EQ(IntegrityOf(file), "ok");
        Log::SetQuiet(true);
        Prefs::Open(file);
        Log::SetQuiet(false);
        ASSERT_TRUE(Prefs::Instance().savingWorks());
        ASSERT_GE(Prefs::Instance().GetInt("Last", -1), acknowledged);
        for (int n = 0; n <= acknowledged; ++n) {
            ASSERT_EQ(Prefs::Instance().GetInt("K" + std::to_string(n), -1), n) << "acknowledged value " << n << " lost";
        }
        Prefs::OpenInMemory();
    }
    EXPECT_GT(acknowledged, kills) << "the writer hardly wrote anything; the test proves little";
}

}  // namespace
}  // namespace velmora
