#pragma once
// Where the game's services find the platform's advertising, analytics, store, system handlers,
// share sheet and social SDK. The program installs the desktop implementations at start-up
// (InstallDesktopServices); tests install fakes. Empty until installed: the game's services then
// run without them. Main thread only.
#include <memory>

#include "engine/services/AdNetwork.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/ShareSheet.hpp"
#include "engine/services/SocialSdk.hpp"
#include "engine/services/Store.hpp"
#include "engine/services/SystemHandler.hpp"

namespace velmora {

class PlatformServices {
public:
    PlatformServices() = delete;

    // Every installed service at once: what a game set aside while another runs keeps, and puts
    // back with Install.
    struct Installed {
        std::shared_ptr<AdNetwork> ads;
        std::shared_ptr<Analytics> analytics;
        std::shared_ptr<Store> store;
        std::shared_ptr<SystemHandler> system;
        std::shared_ptr<ShareSheet> shareSheet;
        std::shared_ptr<SocialSdk> social;
    };
    static Installed installed();
    static void Install(Installed services);

    static void SetAds(std::shared_ptr<AdNetwork> ads);
    static void SetAnalytics(std::shared_ptr<Analytics> analytics);
    static void SetStore(std::shared_ptr<Store> store);
    static void SetSystem(std::shared_ptr<SystemHandler> system);
    static void SetShareSheet(std::shared_ptr<ShareSheet> shareSheet);
    static void SetSocial(std::shared_ptr<SocialSdk> social);
    static std::shared_ptr<AdNetwork> ads();
    static std::shared_ptr<Analytics> analytics();
    static std::shared_ptr<Store> store();
    static std::shared_ptr<SystemHandler> system();
    static std::shared_ptr<ShareSheet> shareSheet();
    static std::shared_ptr<SocialSdk> social();
    // Lets go of every service; call at shutdown so their threads stop before the program exits.
    static void Clear();
};

}  // namespace velmora
