#pragma once
// A headless engine with the desktop ad network and analytics installed, fast enough for tests:
// ads load at once (on the network's worker thread), a manual presenter stands in for the screen,
// and analytics files live in a folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/DesktopAnalytics.hpp"
#include "engine/services/DesktopStore.hpp"
#include "engine/services/PlatformServices.hpp"

namespace velmora::testing_services {

namespace fs = std::filesystem;

// Sends the log to a file of its own for as long as it lives, and reads back what was written.
class LogCapture {
public:
    explicit LogCapture(fs::path file) : file_(std::move(file)) {
        fs::remove(file_);
        Log::OpenFile(file_);
    }
    ~LogCapture() { Log::CloseFile(); }

    // The text of each line, without its time stamp and level.
    std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            const auto stamp = line.find(' ');
            const auto level = line.find(' ', stamp + 1);
            texts.push_back(level == std::string::npos ? line : line.substr(level + 1));
        }
        return texts;
    }
    std::string text() const {
        std::ifstream in(file_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path file_;
};

class ServicesFixture : public testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        // Suite, name and process: two suites may hold tests of one name, CTest runs them side by
        // side, and other checkouts on the machine run the same tests at the same time.
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("velmora-services-" + std::string(test.test_suite_name()) + "." +
                                              test.name() + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override {
        engine.reset();
        PlatformServices::Clear();
        Prefs::OpenInMemory();
        fs::remove_all(folder);
    }

    void InstallAds(AdSettings settings = {}) {
        settings.loadDelay = std::chrono::milliseconds(0);
        ads = std::make_shared<DesktopAdNetwork>(settings, presenter);
        PlatformServices::SetAds(ads);
    }

    // The "server" answers at once unless a test needs the answer to come after a frame.
    void InstallAnalytics(AnalyticsSettings settings = {}, std::chrono::milliseconds responseDelay = std::chrono::milliseconds(0)) {
        settings.folder = folder;
        settings.responseDelay = responseDelay;
        analytics = std::make_shared<DesktopAnalytics>(settings);
        PlatformServices::SetAnalytics(analytics);
    }

    void InstallStore(StoreSettings settings = {}) {
        settings.responseDelay = std::chrono::milliseconds(0);
        store = std::make_shared<DesktopStore>(settings, sheets);
        PlatformServices::SetStore(store);
    }

    // Lets the store answer, then gives the purchase service a frame to act on the answers.
    void SettleStore() {
        if (store) store->WaitIdle();
        engine->Step();
    }

    void WriteRemoteConfig(const std::string& text) { std::ofstream(folder / "remote_config.json") << text; }

    GameObject& CreateObject(const std::string& name) { return engine->scenes().GetActiveScene().CreateObject(name); }

    // Steps until the game clock reads `seconds`.
    void RunUntil(double seconds) {
        while (Time::timeAsDouble() + 1e-9 < seconds) engine->Step();
    }

    // Lets the ad network answer everything it was asked, then gives the dispatch a physics step
    // to act on the answers (two frames hold at least one step), and lets the network answer the
    // requests that the dispatch made.
    void SettleAds() {
        if (ads) ads->WaitIdle();
        engine->Step();
        engine->Step();
        if (ads) ads->WaitIdle();
    }

    fs::path folder;
    std::shared_ptr<HeadlessAdPresenter> presenter = std::make_shared<HeadlessAdPresenter>();
    std::shared_ptr<DesktopAdNetwork> ads;
    std::shared_ptr<HeadlessPurchaseSheetPresenter> sheets = std::make_shared<HeadlessPurchaseSheetPresenter>();
    std::shared_ptr<DesktopStore> store;
    std::shared_ptr<DesktopAnalytics> analytics;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace velmora::testing_services
