/*
 * Keeps one process-wide set of service pointers that the setters fill and the getters copy out.
 * There is no lock, so all calls must come from one thread.
 */
#include "engine/services/PlatformServices.hpp"

#include <utility>

namespace velmora {
namespace {
// Built on the first call, so it does not depend on the order in which other static objects are
// set up.
PlatformServices::Installed& services() {
    static PlatformServices::Installed installed;
    return installed;
}
}  // namespace

void PlatformServices::SetAds(std::shared_ptr<AdNetwork> ads) { services().ads = std::move(ads); }
void PlatformServices::SetAnalytics(std::shared_ptr<Analytics> analytics) { services().analytics = std::move(analytics); }
void PlatformServices::SetStore(std::shared_ptr<Store> store) { services().store = std::move(store); }
void PlatformServices::SetSystem(std::shared_ptr<SystemHandler> system) { services().system = std::move(system); }
void PlatformServices::SetShareSheet(std::shared_ptr<ShareSheet> shareSheet) { services().shareSheet = std::move(shareSheet); }
void PlatformServices::SetSocial(std::shared_ptr<SocialSdk> social) { services().social = std::move(social); }
// The getters return owning copies: a caller that keeps one keeps the service alive, even past
// Clear.
std::shared_ptr<AdNetwork> PlatformServices::ads() { return services().ads; }
std::shared_ptr<Analytics> PlatformServices::analytics() { return services().analytics; }
std::shared_ptr<Store> PlatformServices::store() { return services().store; }
std::shared_ptr<SystemHandler> PlatformServices::system() { return services().system; }
std::shared_ptr<ShareSheet> PlatformServices::shareSheet() { return services().shareSheet; }
std::shared_ptr<SocialSdk> PlatformServices::social() { return services().social; }

PlatformServices::Installed PlatformServices::installed() { return services(); }
// Replaces all six slots at once; an empty one in the argument removes the service held there.
void PlatformServices::Install(Installed installed) { services() = std::move(installed); }

void PlatformServices::Clear() { services() = Installed{}; }

}  // namespace velmora
