/*
 * Checks which links the system handler agrees to open, using a recording handler that lists them
 * instead of launching anything.
 */
#include "engine/services/SystemHandler.hpp"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SystemHandlerTest, OnlyHttpsAndStoreLinksAreOpened) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://quenor.example/velmora", true},
        {"HTTPS://quenor.example/", true},
        {"market://details?id=com.quenor.velmora", true},
        {"http://quenor.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://quenor.example/a b", false},
        {"https://quenor.example/\n--x", false},
        {"", false},
    };
    for (const auto& [url, openable] : cases) {
        // A fresh handler per link, so its list holds one entry or none.
        RecordingSystemHandler system;
        EXPECT_EQ(system.OpenLink(url), openable) << url;
        EXPECT_EQ(system.opened.size(), openable ? 1u : 0u) << url;
    }
}

}  // namespace
}  // namespace velmora
