/*
 * Builds one set of desktop services, registers each with PlatformServices and returns the same
 * shared objects, so a presenter set on a returned service also serves the registered one.
 */
#include "engine/services/DesktopServices.hpp"

#include <utility>

#include "engine/services/PlatformServices.hpp"

namespace velmora {

DesktopServices InstallDesktopServices(DesktopServiceSettings settings) {
    std::shared_ptr<SystemHandler> system;
    if (settings.openLinks) {
        system = std::make_shared<DesktopSystemHandler>();
    } else {
        system = std::make_shared<RecordingSystemHandler>();
    }
    // The system handler is made beforehand because the share sheet must get the same one: with
    // openLinks off, both the platform and the sheet use the recording handler.
    DesktopServices services{std::make_shared<DesktopAdNetwork>(settings.ads),
                             std::make_shared<DesktopAnalytics>(std::move(settings.analytics)),
                             std::make_shared<DesktopStore>(std::move(settings.store)),
                             system,
                             std::make_shared<DesktopShareSheet>(system),
                             std::make_shared<DesktopSocialSdk>()};
    PlatformServices::SetAds(services.ads);
    PlatformServices::SetAnalytics(services.analytics);
    PlatformServices::SetStore(services.store);
    PlatformServices::SetSystem(services.system);
    PlatformServices::SetShareSheet(services.shareSheet);
    PlatformServices::SetSocial(services.social);
    return services;
}

}  // namespace velmora
