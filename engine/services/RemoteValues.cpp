/*
 * Checks a remote configuration text as a whole, so one bad value refuses the document, and
 * converts single values to whole numbers without rounding or wrapping.
 */
#include "engine/services/RemoteValues.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

std::optional<Json> ReadRemoteValues(std::string_view text, const std::string& displayName, std::string& error) {
    return ReadDataText<Json>(text, displayName, [](const Json& document) {
        if (!document.is_object()) FailData("", "expected an object of remote values, like {\"game_time_show_ad\": 30}");
        // Exactly 1000 values pass; 1001 are refused.
        if (document.size() > RemoteValuesLimits::kMostKeys)
            FailData("", "holds " + std::to_string(document.size()) + " values; at most " +
                             std::to_string(RemoteValuesLimits::kMostKeys) + " are read");
        for (const auto& [key, value] : document.items()) {
            // The JSON library counts null as a primitive, so it needs its own test.
            if (!value.is_primitive() || value.is_null())
                FailData(Shown(key, 60), "expected a number, a string or true or false, not " + KindOf(value));
        }
        return document;
    }, error);
}

std::optional<std::int64_t> RemoteValueAsLong(const Json& value) {
    // Unsigned numbers also count as integers here, so they are left to the range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        // Only a whole number that fits is one: casting 1e30 to an integer is undefined.
        const double d = value.get<double>();
        // The comparison is negated so that NaN fails it too. 30.0 gives 30; 30.5 gives nothing.
        if (!(std::abs(d) < 9.0e18) || std::trunc(d) != d) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t parsed = 0;
        // The whole text must be used up: "30" and "-5" are read, "30s" and " 30" are not.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec == std::errc{} && end == text.data() + text.size() && !text.empty()) return parsed;
    }
    return std::nullopt;
}

}  // namespace velmora
