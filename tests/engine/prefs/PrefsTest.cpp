/*
 * Checks the preferences store against real SQLite files: typed values, purchases, damaged or
 * foreign files, a disk that refuses writes, read-only profiles, file rights and syncing. The
 * store is one process-wide instance, so tests open a path, write, then open the same path again
 * to see what reached the disk rather than what memory held. Helpers lay down broken files as raw
 * bytes or cap the size files may grow to. Several checks go by the last log line, so it has to be
 * read before anything else logs.
 */
#include "engine/prefs/Prefs.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/prefs/Unwritable.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

using Stored = std::variant<int, float, std::string>;

// A file that is missing or cannot be opened reads as an empty string, so comparing with non-empty
// bytes also proves the file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and the store can open the file at once.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives the time in the layout of the stamp in moved-aside names. Year first and every field
// zero-padded, so comparing two such strings as text compares them as times, to the second.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Picks the setter by the type the variant holds. A case written as 2.0f therefore goes through
// SetFloat and not SetInt, which the type checks depend on.
void Write(const std::string& key, const Stored& value) {
    Prefs& prefs = Prefs::Instance();
    if (const int* number = std::get_if<int>(&value)) prefs.SetInt(key, *number);
    else if (const float* number = std::get_if<float>(&value)) prefs.SetFloat(key, *number);
    else prefs.SetString(key, std::get<std::string>(value));
}

// The value must come back with its own type; the other getters see a missing key.
void ExpectStored(const std::string& key, const Stored& value) {
    SCOPED_TRACE("key \"" + key + "\"");
    const Prefs& prefs = Prefs::Instance();
    EXPECT_TRUE(prefs.HasKey(key));
    // All three getters are asked with a default that no test case stores, so a default coming
    // back can only mean the getter found no value of its type. For "Digits" = "42", GetInt must
    // give -99 and not 42.
    const int intRead = prefs.GetInt(key, -99);
    const float floatRead = prefs.GetFloat(key, -99.5f);
    const std::string stringRead = prefs.GetString(key, "<default>");
    if (const int* number = std::get_if<int>(&value)) EXPECT_EQ(intRead, *number);
    else EXPECT_EQ(intRead, -99);
    if (const float* number = std::get_if<float>(&value)) EXPECT_EQ(floatRead, *number);
    else EXPECT_EQ(floatRead, -99.5f);
    if (const std::string* text = std::get_if<std::string>(&value)) EXPECT_EQ(stringRead, *text);
    else EXPECT_EQ(stringRead, "<default>");
}

// Gives each test a folder named after it, so stores and moved-aside files of one test cannot turn
// up in another's directory scan.
class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = Paths::UserDataDir() / "prefs-tests" / name;
        // Clears what an earlier run left behind; old values or an old moved-aside file would
        // otherwise count as results of this run.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The instance outlives the test, so it is switched off this test's file here; otherwise the
    // next test would begin with that store still open.
    void TearDown() override { Prefs::OpenInMemory(); }

    fs::path File() const { return dir_ / "prefs.sqlite"; }

    fs::path dir_;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeInThisRunAndAfterReopening) {
    // Covers both ends of int, values a loosely typed column would convert, empty text, multi-byte
    // text, a key full of SQL punctuation and an empty key, which counts as an ordinary key.
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"Gold", 250},
        {"Negative", -7},
        {"Largest", INT_MAX},
        {"Smallest", INT_MIN},
        {"Volume", 0.35f},
        {"WholeFloat", 2.0f},  // a numeric column would turn this into the integer 2
        {"Name", std::string("Archer")},
        {"Digits", std::string("42")},  // ... and this one into the integer 42
        {"EmptyText", std::string("")},
        {"Unicode", std::string("h\xC3\xA9ros \xE2\x9C\x93")},
        {"it's \"quoted\"; DROP TABLE prefs; --", 1},  // keys are bound, never pasted into SQL
        {"", 5},
    };
    Prefs::Open(File());
    for (const auto& [key, value] : cases) Write(key, value);

    for (const auto& [key, value] : cases) ExpectStored(key, value);
    // The checks above could be met from memory alone; after this second open the same values have
    // to come from the file.
    Prefs::Open(File());
    // An empty path here would mean the store had fallen back to memory, and the reopening would
    // prove nothing.
    EXPECT_EQ(Prefs::Instance().file(), File());
    for (const auto& [key, value] : cases) ExpectStored(key, value);
}

TEST_F(PrefsTest, LastWriteWinsEvenWhenItChangesTheType) {
    Prefs::Open(File());
    // This reference is used only up to the reopening below; from there on ExpectStored fetches
    // the instance again.
    Prefs& prefs = Prefs::Instance();
    prefs.SetInt("Slot", 1);
    prefs.SetInt("Slot", 2);
    prefs.SetFloat("Changes", 1.5f);
    // The float under this key must be gone, not just hidden: ExpectStored also asks GetFloat and
    // expects its default back.
    prefs.SetString("Changes", "now text");
    ExpectStored("Slot", 2);
    ExpectStored("Changes", std::string("now text"));
    Prefs::Open(File());
    ExpectStored("Slot", 2);
    ExpectStored("Changes", std::string("now text"));
}

TEST_F(PrefsTest, MissingKeyReadsAsTheDefaultAndReadingStoresNothing) {
    Prefs::Open(File());
    const Prefs& prefs = Prefs::Instance();
    EXPECT_EQ(prefs.GetInt("Never", 7), 7);
    EXPECT_EQ(prefs.GetFloat("Never", 1.25f), 1.25f);
    EXPECT_EQ(prefs.GetString("Never", "fallback"), "fallback");
    EXPECT_EQ(prefs.GetInt("Never"), 0);
    EXPECT_FALSE(prefs.HasKey("Never"));
    // Reopening shows that the defaults handed out above were not written to the file either.
    Prefs::Open(File());
    EXPECT_FALSE(Prefs::Instance().HasKey("Never"));
}

TEST_F(PrefsTest, OpenMakesMissingFoldersAndDefaultFileIsInTheUserDataDir) {
    // Neither "a" nor "b" exists yet, as SetUp makes only the test's own folder, so Open has two
    // levels to create.
    const fs::path nested = dir_ / "a" / "b" / "prefs.sqlite";
    Prefs::Open(nested);
    Prefs::Instance().SetInt("Gold", 3);
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(Prefs::DefaultFile(), Paths::UserDataDir() / "prefs.sqlite");
}

TEST_F(PrefsTest, InMemoryStoreWorksWithoutAFile) {
    Prefs::OpenInMemory();
    Prefs::Instance().SetString("Name", "Archer");
    EXPECT_EQ(Prefs::Instance().GetString("Name"), "Archer");
    EXPECT_TRUE(Prefs::Instance().file().empty());
}

// A store with enough rows to span several pages, closed cleanly so everything is in the main file.
std::string RealDatabaseBytes(const fs::path& file) {
    Prefs::Open(file);
    // 200 values of 100 bytes make about 20000 bytes, more than four pages of 4096, so cutting the
    // file in half loses rows and the key index has pages of its own.
    for (int i = 0; i < 200; ++i) Prefs::Instance().SetString("Key" + std::to_string(i), std::string(100, 'v'));
    // Leaving the file store closes it, which folds the -wal journal into the main file; read
    // earlier, the bytes could lack most of the rows.
    Prefs::OpenInMemory();
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

// Another program's database, as a player might give it as --profile by mistake.
std::string ForeignDatabaseBytes(const fs::path& file) {
    sqlite3* db = nullptr;
    // SQLite creates the file, in its default rollback-journal mode, so after the close the whole
    // database is in this one file and no companion has to be copied.
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE contacts (name TEXT, phone TEXT); INSERT INTO contacts VALUES ('Ann', '555');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    return bytes;
}

// Breaks one page of the key index: reading every row still works (a scan never visits the
// index), so only an integrity check on open can tell the file is damaged.
std::string WithBrokenIndexPage(std::string bytes) {
    constexpr size_t kPageSize = 4096;
    constexpr char kIndexLeafPage = 0x0A;
    // Starts at the second page, offset 4096, because the first begins with the file header and
    // not with a page type byte. The bound skips a partial page at the end.
    for (size_t page = kPageSize; page + kPageSize <= bytes.size(); page += kPageSize) {
        if (bytes[page] != kIndexLeafPage) continue;
        bytes[page] = 0x7F;  // no valid page type
        return bytes;
    }
    // Reached only when no page matched. The test is marked as failed, since the unchanged bytes
    // would be a healthy database and the case would test nothing.
    ADD_FAILURE() << "the database has no index page to break";
    return bytes;
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideWholeAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // When set, a directory is made at the store's own path, and the suffix "/inside" then
        // names a file within it.
        bool folderInItsPlace;
        // What is laid down, by suffix of the store's path ("" is the database itself); each must
        // turn up with the same suffix after the moved-aside name, unchanged.
        std::vector<std::pair<std::string, std::string>> files;
        const char* reason;  // what the log line must say about the cause
    };
    const std::string garbage(4096, 'g');
    // The bytes are taken once, up front, and serve two cases: cut in half, and with a broken
    // index page.
    const std::string database = RealDatabaseBytes(dir_ / "source.sqlite");
    const std::vector<Case> cases = {
        {"garbage", false, {{"", garbage}}, "not a database"},
        {"garbage with its -wal", false, {{"", garbage}, {"-wal", "wal bytes"}}, "not a database"},
        {"truncated database", false, {{"", database.substr(0, database.size() / 2)}}, "malformed"},
        {"damaged index", false, {{"", WithBrokenIndexPage(database)}}, "btreeInitPage"},
        {"journal without its database", false, {{"", ""}, {"-wal", "wal bytes"}}, "journal"},
        {"folder in its place", true, {{"/inside", "kept"}}, "unable to open"},
        {"another program's database", false, {{"", ForeignDatabaseBytes(dir_ / "foreign.sqlite")}},
         "not a profile of this game: it holds the table \"contacts\""},
    };
    // Matched against the whole file name, so companions such as a moved-aside "-wal" do not count
    // as a second move. The group captures the time stamp.
    const std::regex asideName(R"(prefs\.sqlite\.corrupt-(\d{8}T\d{6}Z))");

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(i);
        const fs::path file = folder / "prefs.sqlite";
        fs::create_directories(folder);
        // Has to come before the files are written, because "/inside" needs the folder to exist.
        if (c.folderInItsPlace) fs::create_directory(file);
        for (const auto& [suffix, bytes] : c.files) WriteBytes(file.string() + suffix, bytes);

        // Taken on either side of Open to bracket the stamp in the moved-aside name. Stamps have
        // whole seconds, so the comparisons below allow equality.
        const std::string before = UtcNow();
        Prefs::Open(file);
        const std::string after = UtcNow();
        // Read straight after Open, since the later writes and reopening could log a line of their
        // own.
        const std::string logged = Log::LastLine();

        EXPECT_NE(logged.find(file.string()), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;

        fs::path aside;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::smatch match;
            const std::string entryName = entry.path().filename().string();
            if (!std::regex_match(entryName, match, asideName)) continue;
            // The name is still empty at the first match; a second match in the same folder fails
            // here.
            EXPECT_TRUE(aside.empty()) << "moved aside twice";
            aside = entry.path();
            EXPECT_LE(before, match[1].str());
            EXPECT_GE(after, match[1].str());
        }
        ASSERT_FALSE(aside.empty()) << "nothing was moved aside";
        EXPECT_NE(logged.find(aside.string()), std::string::npos) << logged;
        // Companions must keep their suffix after the new name: "prefs.sqlite-wal" is looked for
        // as the moved-aside name plus "-wal", where SQLite would look for it too.
        for (const auto& [suffix, bytes] : c.files) EXPECT_EQ(ReadBytes(aside.string() + suffix), bytes) << suffix;
        // ... and the game can tell the player where it went.
        ASSERT_TRUE(Prefs::Instance().keptFile());
        EXPECT_EQ(Prefs::Instance().keptFile()->aside, aside);
        EXPECT_NE(Prefs::Instance().keptFile()->reason.find(c.reason), std::string::npos);

        EXPECT_EQ(Prefs::Instance().file(), file);
        // The original path must now hold a working store: the value has to survive a reopening,
        // and file() must still name that path and not memory.
        Prefs::Instance().SetInt("Gold", 9);
        Prefs::Open(file);
        EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 9);
        EXPECT_EQ(Prefs::Instance().file(), file);
    }
}

TEST_F(PrefsTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    // A plain file stands where a folder is needed, so no directory can be made below it, whatever
    // rights the process has.
    const fs::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "a file, not a folder");
    const fs::path file = blocker / "prefs.sqlite";

    Prefs::Open(file);
    EXPECT_NE(Log::LastLine().find(file.string()), std::string::npos) << Log::LastLine();
    EXPECT_TRUE(Prefs::Instance().file().empty());
    EXPECT_EQ(Prefs::Instance().saveProblem(), "the profile cannot be made there") << "the player is told";
    Prefs::Instance().SetInt("Gold", 4);
    EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 4);
    // The failed attempt must not have replaced or emptied the file that was in the way.
    EXPECT_EQ(ReadBytes(blocker), "a file, not a folder");
}

// Tests run as root, where file permissions do not stop writes; a file-size limit makes the disk
// refuse to grow the journal the way a full disk would.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because by default SIGXFSZ ends the process at
    // the first write past it. Only the soft limit is lowered, so the destructor may raise it
    // again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a killed process
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes both changes in reverse order: the limit goes back first, so no write can meet the
    // low limit with the old handler in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Both settings belong to the whole process; a copy would restore them a second time, perhaps
    // while another limit is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(PrefsTest, FailedWriteIsLoggedAndTheValueStaysReadable) {
    Prefs::Open(File());
    Prefs::Instance().SetInt("Gold", 1);
    const std::string big(1 << 20, 'x');
    {
        const fs::path journal = File().string() + "-wal";
        // The limit holds for each file separately. Set to the larger of the two, it lets existing
        // bytes be rewritten but leaves no room for the 1048576 bytes of `big`. The -wal file must
        // exist, as file_size throws otherwise.
        FileSizeLimit limit(std::max(fs::file_size(File()), fs::file_size(journal)));
        Prefs::Instance().SetString("Save", big);
    }
    const std::string logged = Log::LastLine();
    EXPECT_NE(logged.find("Save"), std::string::npos) << logged;
    EXPECT_NE(logged.find(File().string()), std::string::npos) << logged;
    EXPECT_EQ(Prefs::Instance().GetString("Save"), big);

    // Once the disk has room again, writes are committed as before.
    Prefs::Instance().SetInt("Gold", 2);
    // Without reopening, the 2 could come from memory; now it has to have reached the file.
    Prefs::Open(File());
    EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 2);
}

TEST_F(PrefsTest, PurchasesKeepTheirOrderAndOnlyMoveForwardsAcrossReopening) {
    Prefs::Open(File());
    Prefs& prefs = Prefs::Instance();
    // T2 is recorded before T1 and updated again later, so finding it first afterwards shows that
    // the order is that of first recording, neither by id nor by last change.
    prefs.RecordPurchase({"T2", "coins", PurchaseState::Paid});
    prefs.RecordPurchase({"T1", "no_ads", PurchaseState::Confirmed});
    prefs.RecordPurchase({"T1", "no_ads", PurchaseState::Credited});  // late news never undoes a confirmation
    // Runs the writes as one group and returns true once they are committed, so the gold and the
    // credited state cannot reach the file one without the other.
    EXPECT_TRUE(prefs.WriteTogether([&] {
        prefs.SetInt("Gold", 5000);
        prefs.RecordPurchase({"T2", "coins", PurchaseState::Credited});
    }));

    Prefs::Open(File());
    const std::vector<PurchaseRecord> purchases = Prefs::Instance().Purchases();
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].transactionId, "T2");
    EXPECT_EQ(purchases[0].state, PurchaseState::Credited);
    EXPECT_EQ(purchases[1].productId, "no_ads");
    EXPECT_EQ(purchases[1].state, PurchaseState::Confirmed);
    EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 5000);
    EXPECT_FALSE(Prefs::Instance().FindPurchase("T3"));
}

TEST_F(PrefsTest, WritesMadeTogetherThatTheDiskRefusesReachTheFileTogetherLater) {
    Prefs::Open(File());
    Prefs& prefs = Prefs::Instance();
    // Committed before the limit applies; this is the value the file must fall back to.
    prefs.SetInt("Gold", 100);
    const std::string big(1 << 20, 'x');
    {
        FileSizeLimit limit(std::max(fs::file_size(File()), fs::file_size(File().string() + "-wal")));
        // The receipt alone is too big for the limit, and it takes the small gold and purchase
        // writes of the group down with it.
        EXPECT_FALSE(prefs.WriteTogether([&] {
            prefs.SetInt("Gold", 5100);
            prefs.SetString("Receipt", big);
            prefs.RecordPurchase({"T9", "coins", PurchaseState::Credited});
        }));
        EXPECT_EQ(prefs.GetInt("Gold"), 5100) << "this run sees the credit";
    }
    // No write has succeeded since the refusal, so the file still has the earlier 100 and no trace
    // of T9. The next test makes a write first and finds the group saved.
    Prefs::Open(File());
    EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 100) << "nothing of the refused group reached the file";
    EXPECT_FALSE(Prefs::Instance().FindPurchase("T9"));
}

TEST_F(PrefsTest, QueuedGroupIsSavedWithTheNextWriteThatWorks) {
    Prefs::Open(File());
    Prefs& prefs = Prefs::Instance();
    const std::string big(1 << 20, 'x');
    {
        FileSizeLimit limit(std::max(fs::file_size(File()), fs::file_size(File().string() + "-wal")));
        EXPECT_FALSE(prefs.WriteTogether([&] {
            prefs.SetString("Receipt", big);
            prefs.RecordPurchase({"T9", "coins", PurchaseState::Credited});
        }));
    }
    // The limit is lifted by now. This small write has nothing to do with the group, yet must
    // carry the queued receipt and purchase into the file with it.
    prefs.SetInt("Level", 2);
    EXPECT_TRUE(prefs.savingWorks());
    Prefs::Open(File());
    EXPECT_EQ(Prefs::Instance().GetString("Receipt"), big);
    ASSERT_TRUE(Prefs::Instance().FindPurchase("T9"));
    EXPECT_EQ(Prefs::Instance().FindPurchase("T9")->state, PurchaseState::Credited);
}

TEST_F(PrefsTest, RefusedWritesStayQueuedAreRetriedAndAreReportedOnceEachWay) {
    Prefs::Open(File());
    Prefs::Instance().SetInt("Gold", 1);
    std::vector<std::string> changes;
    // The callback gets the problem as text, or an empty string once saving works again. It refers
    // to the local `changes`, so it must be unsubscribed before the test returns.
    const auto token = Prefs::OnSavingChanged.Subscribe([&](std::string problem) { changes.push_back(problem); });

    const std::string big(1 << 20, 'x');
    {
        const fs::path journal = File().string() + "-wal";
        FileSizeLimit limit(std::max(fs::file_size(File()), fs::file_size(journal)));
        Prefs::Instance().SetString("Save", big);
        const std::string firstLine = Log::LastLine();
        for (int i = 0; i < 50; ++i) Prefs::Instance().SetString("Save" + std::to_string(i), big);
        EXPECT_EQ(Log::LastLine(), firstLine) << "one line per cause, not one per write";
        EXPECT_FALSE(Prefs::Instance().savingWorks());
        EXPECT_FALSE(Prefs::Instance().saveProblem().empty());
        // One refused write of "Save" plus "Save0" to "Save49" makes 51 different keys.
        EXPECT_EQ(Prefs::Instance().unsavedCount(), 51u);
    }
    // 51 refusals, but a single notice: subscribers hear of a change between working and failing,
    // not of each write.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], Prefs::Instance().saveProblem());

    // The next write goes through and takes everything queued with it.
    Prefs::Instance().SetInt("Gold", 2);
    EXPECT_TRUE(Prefs::Instance().savingWorks());
    EXPECT_EQ(Prefs::Instance().unsavedCount(), 0u);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], "");
    Prefs::OnSavingChanged.Unsubscribe(token);

    Prefs::Open(File());
    EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 2);
    EXPECT_EQ(Prefs::Instance().GetString("Save"), big);
    // "Save" was the first value queued and "Save49" the last, so checking both covers the two
    // ends of the queue.
    EXPECT_EQ(Prefs::Instance().GetString("Save49"), big);
}

TEST_F(PrefsTest, ATableOfAnotherShapeIsMovedAsideByteForByte) {
    // Made in the default rollback-journal mode: opening it must not switch the header to WAL.
    const fs::path foreign = dir_ / "foreign.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
        // The table has the name the store uses, but an integer key column, so a check of the
        // table name alone would accept it.
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key INTEGER PRIMARY KEY, value); INSERT INTO prefs VALUES (1, 2);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string before = ReadBytes(foreign);

    Prefs::Open(foreign);
    EXPECT_NE(Log::LastLine().find("shape"), std::string::npos) << Log::LastLine();
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // Searching backwards from position 0 can match only at the start, so this keeps just the
        // names that begin with the moved-aside prefix.
        if (entry.path().filename().string().rfind("foreign.sqlite.corrupt-", 0) != 0) continue;
        // Journal companions share that prefix but hold other bytes, so they must not be compared
        // with the database.
        if (entry.path().string().find("-wal") != std::string::npos || entry.path().string().find("-shm") != std::string::npos) continue;
        movedAside = true;
        EXPECT_EQ(ReadBytes(entry.path()), before) << "moved aside exactly as found";
    }
    EXPECT_TRUE(movedAside);
    Prefs::Instance().SetInt("Gold", 3);
    EXPECT_TRUE(Prefs::Instance().savingWorks());
}

TEST_F(PrefsTest, AGoodProfileThatCannotBeWrittenIsPlayedFromAndNeverMovedAside) {
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "read-only folder" : "read-only file");
        const fs::path folder = dir_ / (wholeFolder ? "folder" : "file");
        const fs::path file = folder / "prefs.sqlite";
        fs::create_directories(folder);
        Prefs::Open(file);
        Prefs::Instance().SetInt("Gold", 7);
        Prefs::Instance().SetString("Name", "Ann");
        // Closes the profile so that both values are in the main file before its bytes are taken
        // and it is locked.
        Prefs::OpenInMemory();
        const std::string before = ReadBytes(file);
        {
            // Locks either the file or its folder until the end of this block; the last reopening
            // comes after it and expects saving to work.
            Unwritable locked(wholeFolder ? folder : file);
            if (!locked.ok()) GTEST_SKIP() << "cannot make a file unwritable here";
            Prefs::Open(file);
            EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 7);
            EXPECT_EQ(Prefs::Instance().GetString("Name"), "Ann");
            EXPECT_FALSE(Prefs::Instance().savingWorks());
            EXPECT_EQ(Prefs::Instance().saveProblem(), "the profile is read-only");
            Prefs::Instance().SetInt("Gold", 8);  // lives in memory for this run
            EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 8);
            EXPECT_EQ(Prefs::Instance().unsavedCount(), 1u);
            // Leaves the store while the lock still holds, so the queued 8 gets no chance to reach
            // the file before its bytes are compared.
            Prefs::OpenInMemory();
        }
        EXPECT_EQ(ReadBytes(file), before);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
        Prefs::Open(file);
        // The 8 lived only in the read-only run, so the file still says 7.
        EXPECT_EQ(Prefs::Instance().GetInt("Gold"), 7);
        EXPECT_TRUE(Prefs::Instance().savingWorks());
    }
}

TEST_F(PrefsTest, ANewProfileIsReadableByItsOwnerOnly) {
    Prefs::Open(File());
    Prefs::Instance().SetInt("Gold", 1);
    Prefs::Instance().Sync();
    for (const fs::path& made : {File(), fs::path(File().string() + "-wal")}) {
        // The journal may have no file at this moment, and there are then no rights to check.
        if (!fs::exists(made)) continue;
        const fs::perms rights = fs::status(made).permissions();
        // Keeps only the group and other bits, which must all be clear: 0600 leaves 0, while 0644
        // would leave 0044 and fail.
        EXPECT_EQ(rights & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << made;
    }
}

// What the database file alone holds: what survives a power cut that takes the unsynced journal.
int GoldInFileAlone(const fs::path& file, const fs::path& scratch) {
    // Works on a copy, so the open store is not disturbed. Overwriting lets a test call this more
    // than once with the same scratch path.
    fs::copy_file(file, scratch, fs::copy_options::overwrite_existing);
    // A journal left beside the scratch file would be replayed on opening and bring back the very
    // writes this is meant to leave out.
    fs::remove(scratch.string() + "-wal");
    sqlite3* db = nullptr;
    sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* row = nullptr;
    // Stays -1 when the copy cannot be read or has no such row, a result no caller takes for a
    // stored amount.
    int gold = -1;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Gold';", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW)
        gold = sqlite3_column_int(row, 0);
    sqlite3_finalize(row);
    sqlite3_close(db);
    return gold;
}

TEST_F(PrefsTest, SyncPutsEveryCommittedWriteIntoTheFileItself) {
    Prefs::Open(File());
    Prefs::Instance().SetInt("Gold", 5);
    Prefs::Instance().Sync();
    // Committed after the first Sync, so the 6 is in the journal while the file itself still says
    // 5; only the second Sync moves it across.
    Prefs::Instance().SetInt("Gold", 6);
    EXPECT_EQ(GoldInFileAlone(File(), dir_ / "copy.sqlite"), 5) << "a plain commit waits in the journal";
    Prefs::Instance().Sync();
    EXPECT_EQ(GoldInFileAlone(File(), dir_ / "copy.sqlite"), 6);
}

}  // namespace
}  // namespace velmora
