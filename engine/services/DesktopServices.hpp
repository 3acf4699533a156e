#pragma once
// Installs the desktop ad network, analytics, store, system handlers, share sheet and social SDK
// as the platform services, and hands them back so the program can give them their on-screen
// presenters.
#include <memory>

#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/DesktopAnalytics.hpp"
#include "engine/services/DesktopSocialSdk.hpp"
#include "engine/services/DesktopStore.hpp"
#include "engine/services/ShareSheet.hpp"
#include "engine/services/SystemHandler.hpp"

namespace velmora {

struct DesktopServiceSettings {
    AdSettings ads{};
    AnalyticsSettings analytics{};
    StoreSettings store{};
    // Headless runs and replays open no links and no folders: they only log what they would.
    bool openLinks = true;
};

struct DesktopServices {
    std::shared_ptr<DesktopAdNetwork> ads;
    std::shared_ptr<DesktopAnalytics> analytics;
    std::shared_ptr<DesktopStore> store;
    std::shared_ptr<SystemHandler> system;
    std::shared_ptr<DesktopShareSheet> shareSheet;
    std::shared_ptr<DesktopSocialSdk> social;
};

DesktopServices InstallDesktopServices(DesktopServiceSettings settings = {});

}  // namespace velmora
