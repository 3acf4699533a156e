#pragma once
// The card that tells the player a profile which could not be read was kept, not lost: where the
// old file now is, and that a new game has started. Shown over the first scene of a run whose
// store was moved aside on opening, until the player taps OK (or presses back). A player who
// sees 0 coins should never believe the progress is gone for good.
#include <filesystem>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class UIKeptProfileCard : public Component {
public:
    // The card's lines for a file kept at `aside`: the folder and the name each on a line of
    // their own, so a long path still reads at a size the player can read.
    struct Lines {
        std::string title;
        std::string kept;
        std::string folder;
        std::string name;
        std::string fresh;
    };
    static Lines LinesFor(const std::filesystem::path& aside);

    Ref<GameObject> layer;  // the whole card, shade included

    void OnClickOk();
};

}  // namespace velmora
