// A rig file of data/skeletons/, read when a skeleton is first built from it.
#include "engine/anim/SkeletonData.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/rig.json";
    try {
        SkeletonData::Parse(fuzz::TextOf(data, size), name);
    } catch (const SkeletonDataError& e) {
        fuzz::CheckErrorLine(e.what(), name);
    }
    return 0;
}
