// remote_config.json, the remote values a fetch delivers, each then read as a whole number.
#include "engine/services/RemoteValues.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/remote_config.json";
    std::string error;
    const std::optional<Json> values = ReadRemoteValues(fuzz::TextOf(data, size), name, error);
    if (!values) return fuzz::CheckErrorLine(error, name), 0;
    for (const auto& [key, value] : values->items()) (void)RemoteValueAsLong(value);
    return 0;
}
