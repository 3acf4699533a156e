// cross_promotion.json, the banner's setting, read when the services start.
#include "fuzz/FuzzTarget.hpp"
#include "game/services/QNPROMO.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/cross_promotion.json";
    std::string error;
    if (!QNPROMO::ReadSetting(fuzz::TextOf(data, size), name, error)) fuzz::CheckErrorLine(error, name);
    return 0;
}
