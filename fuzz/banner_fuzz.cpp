// The cross-promotion banner's picture, a file from outside: its header read, then decoded only
// when the header gives a sane size.
#include "engine/render/Bitmap.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/banner.png";
    std::string error;
    if (!Bitmap::Decode(fuzz::TextOf(data, size), name, error, 2048)) fuzz::CheckErrorLine(error, name);
    return 0;
}
