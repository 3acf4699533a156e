#include "engine/services/DesktopServices.hpp"

#include <utility>

#include "engine/services/PlatformServices.hpp"

namespace velmora {

DesktopServices InstallDesktopServices(AdSettings adSettings, AnalyticsSettings analyticsSettings) {
    DesktopServices services{std::make_shared<DesktopAdNetwork>(adSettings),
                             std::make_shared<DesktopAnalytics>(std::move(analyticsSettings))};
    PlatformServices::SetAds(services.ads);
    PlatformServices::SetAnalytics(services.analytics);
    return services;
}

}  // namespace velmora
