/*
 * Keeps one process-wide set of service pointers behind static setters and getters. A setter moves
 * its pointer into the set and a getter hands out a copy, so a caller holding that copy keeps the
 * service alive even after it is replaced or cleared. Nothing here takes a lock.
 */
#include "engine/services/PlatformServices.hpp"

#include <utility>

namespace velmora {
namespace {
struct Installed {
    std::shared_ptr<AdNetwork> ads;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<Store> store;
    std::shared_ptr<SystemHandler> system;
    std::shared_ptr<ShareSheet> shareSheet;
    std::shared_ptr<SocialSdk> social;
};
// Built on the first call, so even code that runs during static initialisation finds it ready.
Installed& installed() {
    static Installed services;
    return services;
}
}  // namespace

void PlatformServices::SetAds(std::shared_ptr<AdNetwork> ads) { installed().ads = std::move(ads); }
void PlatformServices::SetAnalytics(std::shared_ptr<Analytics> analytics) { installed().analytics = std::move(analytics); }
void PlatformServices::SetStore(std::shared_ptr<Store> store) { installed().store = std::move(store); }
void PlatformServices::SetSystem(std::shared_ptr<SystemHandler> system) { installed().system = std::move(system); }
void PlatformServices::SetShareSheet(std::shared_ptr<ShareSheet> shareSheet) { installed().shareSheet = std::move(shareSheet); }
void PlatformServices::SetSocial(std::shared_ptr<SocialSdk> social) { installed().social = std::move(social); }
std::shared_ptr<AdNetwork> PlatformServices::ads() { return installed().ads; }
std::shared_ptr<Analytics> PlatformServices::analytics() { return installed().analytics; }
std::shared_ptr<Store> PlatformServices::store() { return installed().store; }
std::shared_ptr<SystemHandler> PlatformServices::system() { return installed().system; }
std::shared_ptr<ShareSheet> PlatformServices::shareSheet() { return installed().shareSheet; }
std::shared_ptr<SocialSdk> PlatformServices::social() { return installed().social; }

// Drops the set's references only: a service is destroyed here if nobody else still holds it.
void PlatformServices::Clear() { installed() = Installed{}; }

}  // namespace velmora
