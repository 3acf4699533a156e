/*
 * Reads the stored text size as one of the offered percentages and hands it to the labels as a
 * factor: 125 becomes 1.25.
 */
#include "game/core/TextSize.hpp"

#include <algorithm>

#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora::text_size {

int Percent() {
    const int stored = PlayerData::textSize;
    return std::find(kPercents.begin(), kPercents.end(), stored) != kPercents.end() ? stored : 100;
}

void Choose(int percent) {
    PlayerData::textSize = percent;
    Apply();
}

void Apply() { Text::scale = static_cast<float>(Percent()) / 100.0f; }

}  // namespace velmora::text_size
