#pragma once
// The remote configuration of desktop builds: remote_config.json in the data folder, an object
// of keys and their values ({"game_time_show_ad": 30}), standing in for what a phone build
// fetches from the server.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DataReader.hpp"

namespace velmora {

struct RemoteValuesLimits {
    static constexpr std::size_t kMostKeys = 1000;
};

// The file's text as an object of values (each a number, a string or true/false), or nothing
// with `error` one line naming `displayName` and the key.
std::optional<Json> ReadRemoteValues(std::string_view text, const std::string& displayName, std::string& error);

// A value read as a 64-bit whole number: an integer that fits, a float with no fraction that
// fits, or a string of digits; anything else is nothing.
std::optional<std::int64_t> RemoteValueAsLong(const Json& value);

}  // namespace velmora
