#include "engine/services/PlatformServices.hpp"

#include <utility>

namespace velmora {
namespace {
std::shared_ptr<AdNetwork>& installedAds() {
    static std::shared_ptr<AdNetwork> ads;
    return ads;
}
std::shared_ptr<Analytics>& installedAnalytics() {
    static std::shared_ptr<Analytics> analytics;
    return analytics;
}
}  // namespace

void PlatformServices::SetAds(std::shared_ptr<AdNetwork> ads) { installedAds() = std::move(ads); }
void PlatformServices::SetAnalytics(std::shared_ptr<Analytics> analytics) { installedAnalytics() = std::move(analytics); }
std::shared_ptr<AdNetwork> PlatformServices::ads() { return installedAds(); }
std::shared_ptr<Analytics> PlatformServices::analytics() { return installedAnalytics(); }

void PlatformServices::Clear() {
    installedAds().reset();
    installedAnalytics().reset();
}

}  // namespace velmora
