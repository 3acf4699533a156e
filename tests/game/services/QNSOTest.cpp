/*
 * Checks sharing and rating with recorders in place of the system's share sheet and link opener. A
 * call on QNBridge reaches QNSO, which saves the drawn frame as a picture and passes it on with
 * its url, or opens that url as the store page. Sharing waits for the end of the frame, so those
 * tests step the engine before they look, while rating acts at once. The cache folder is
 * redirected into the test's own folder for the length of each test.
 */
#include "game/services/QNSO.hpp"

#include <cstdlib>

#include "engine/platform/Platform.hpp"
#include "engine/services/SystemHandler.hpp"
#include "game/services/QNBridge.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::LogCapture;
using testing_services::ServicesFixture;
namespace fs = std::filesystem;

class RecordingShareSheet final : public ShareSheet {
public:
    struct Shared {
        std::filesystem::path file;
        std::string subject, text;
    };
    std::vector<Shared> shared;
    void Share(const std::filesystem::path& file, std::string_view subject, std::string_view text) override {
        // The subject and text come as views that need not outlive the call, so they are copied
        // into strings.
        shared.push_back({file, std::string(subject), std::string(text)});
    }
};

class QNSOTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as the cache path below is built from its folder.
        ServicesFixture::SetUp();
        const char* old = std::getenv("XDG_CACHE_HOME");
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable is
        // kept apart from an empty one, so that TearDown can remove it again.
        oldCache_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        PlatformServices::SetShareSheet(sheet);
        PlatformServices::SetSystem(system);
    }
    void TearDown() override {
        if (oldCache_) {
            setenv("XDG_CACHE_HOME", oldCache_->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        ServicesFixture::TearDown();
    }

    // Runs no frame itself, unlike the helpers of the same name in the QNFA and QNIAP tests, so
    // each test steps the engine when it needs the components started.
    QNSO& StartServices() {
        GameObject& object = CreateObject("Services");
        object.AddComponent<QNBridge>();
        return object.AddComponent<QNSO>();
    }

    std::shared_ptr<RecordingShareSheet> sheet = std::make_shared<RecordingShareSheet>();
    std::shared_ptr<RecordingSystemHandler> system = std::make_shared<RecordingSystemHandler>();
    std::optional<std::string> oldCache_;
};

TEST_F(QNSOTest, ShareWritesTheDrawnFrameAsAPngInTheCacheAndHandsItOnWithTheStoreLink) {
    PlatformOptions platform;
    // A headless platform gives the engine a frame to draw without a window; the picture is taken
    // from that frame.
    platform.headless = true;
    ASSERT_TRUE(InstallPlatform(*engine, platform));
    QNSO& share = StartServices();
    engine->Step();
    QNBridge::instance->Share();
    EXPECT_TRUE(sheet->shared.empty()) << "at the end of the frame, once it is drawn";
    engine->Step();
    ASSERT_EQ(sheet->shared.size(), 1u);
    const fs::path expected = folder / "cache" / "velmora" / "shared img.png";
    EXPECT_EQ(sheet->shared[0].file, expected);
    EXPECT_TRUE(fs::exists(expected));
    // Rules out an empty or cut-off file without fixing the picture's exact size.
    EXPECT_GT(fs::file_size(expected), 1000u);
    EXPECT_EQ(sheet->shared[0].subject, "I'm playing this awesome game!");
    EXPECT_EQ(sheet->shared[0].text, share.url);

    QNBridge::instance->Share();  // a second share replaces the first picture
    engine->Step();
    // Both shares use the same path, so the second must cope with a file that already exists.
    EXPECT_EQ(sheet->shared.size(), 2u);
    EXPECT_TRUE(fs::exists(expected));
}

TEST_F(QNSOTest, RateOpensTheStorePageAndRefusesAnyOtherKindOfLink) {
    QNSO& share = StartServices();
    engine->Step();
    QNBridge::instance->RateGame();
    ASSERT_EQ(system->opened.size(), 1u);
    EXPECT_EQ(system->opened[0], share.url);

    share.url = "file:///home/player/.bashrc";
    QNBridge::instance->RateGame();
    // The count is still 1 from the store page, so the file link never reached the system.
    EXPECT_EQ(system->opened.size(), 1u);
    EXPECT_NE(Log::LastLine().find("Refused to open the link"), std::string::npos);
}

// The link is outside text: a line break in it must not forge a line of the log.
TEST_F(QNSOTest, ARefusedLinkWithALineBreakStaysOnItsOwnLine) {
    LogCapture log(folder / "log.txt");
    QNSO& share = StartServices();
    engine->Step();
    // These are a real line feed and a real carriage return, each of which could start a new line
    // in the log.
    share.url = "javascript:x\n2027-01-02T03:00:00Z error forged\rline";
    QNBridge::instance->RateGame();
    EXPECT_TRUE(system->opened.empty());
    const std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    // The raw string expects a backslash followed by a letter, two plain characters, where the
    // link had a single control character.
    EXPECT_NE(lines.back().find(R"(javascript:x\n2027-01-02T03:00:00Z error forged\rline)"), std::string::npos) << lines.back();
    // Searches for a true line break before the date, which would mean the link had started a line
    // of its own.
    EXPECT_EQ(log.text().find("\n2027-01-02T03:00:00Z error forged"), std::string::npos) << "a forged line:\n" << log.text();
}

}  // namespace
}  // namespace velmora
