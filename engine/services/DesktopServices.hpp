#pragma once
// Installs the desktop ad network and analytics as the platform services, and hands them back
// so the program can give the ad network its on-screen presenter.
#include <memory>

#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/DesktopAnalytics.hpp"

namespace velmora {

struct DesktopServices {
    std::shared_ptr<DesktopAdNetwork> ads;
    std::shared_ptr<DesktopAnalytics> analytics;
};

DesktopServices InstallDesktopServices(AdSettings adSettings = {}, AnalyticsSettings analyticsSettings = {});

}  // namespace velmora
