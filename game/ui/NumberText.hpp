#pragma once
// Numbers as the player reads them.
#include <string>

namespace velmora {

// 12345 as "12,345", as prices and rewards are shown.
inline std::string ThousandsText(int value) {
    std::string digits = std::to_string(value);
    const int firstDigit = value < 0 ? 1 : 0;
    for (int i = static_cast<int>(digits.size()) - 3; i > firstDigit; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

}  // namespace velmora
