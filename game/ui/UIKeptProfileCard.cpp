/*
 * Splits the path of the kept save into the card's lines and hides the card on OK: "saves/old.db"
 * reads "saves", then "as old.db".
 */
#include "game/ui/UIKeptProfileCard.hpp"

#include "engine/core/Core.hpp"

namespace velmora {

UIKeptProfileCard::Lines UIKeptProfileCard::LinesFor(const std::filesystem::path& aside) {
    return {
        "Your saved game could not be read",
        "It was kept as it was, in the folder",
        aside.parent_path().string(),
        "as " + aside.filename().string(),
        "A new game has started.",
    };
}

void UIKeptProfileCard::OnClickOk() {
    if (layer) layer->SetActive(false);
}

}  // namespace velmora
