#pragma once
// Where the game's services find the platform's advertising and analytics. The program installs
// the desktop implementations at start-up (InstallDesktopServices); tests install fakes. Empty
// until installed: the game's services then run without them. Main thread only.
#include <memory>

#include "engine/services/AdNetwork.hpp"
#include "engine/services/Analytics.hpp"

namespace velmora {

class PlatformServices {
public:
    PlatformServices() = delete;

    static void SetAds(std::shared_ptr<AdNetwork> ads);
    static void SetAnalytics(std::shared_ptr<Analytics> analytics);
    static std::shared_ptr<AdNetwork> ads();
    static std::shared_ptr<Analytics> analytics();
    // Lets go of every service; call at shutdown so their threads stop before the program exits.
    static void Clear();
};

}  // namespace velmora
