#pragma once
// Ready-made vector icons for Image::shapes (coins, diamonds, keys, locks, stars and the
// usual control glyphs), in the unit square of the image so they scale with it.
#include <vector>

#include "engine/ui/UIShape.hpp"

namespace velmora {

class UIIcons {
public:
    static std::vector<UIShape> Coin();
    static std::vector<UIShape> Diamond();
    static std::vector<UIShape> Key(Color color = Color::FromBytes(247, 197, 49));
    static std::vector<UIShape> Lock(Color color = Color::FromBytes(120, 128, 140));
    static std::vector<UIShape> Star(Color color = Color::FromBytes(255, 210, 60));
    // A star still to be earned: a faint fill inside an outline, so it differs from an earned
    // one by its shape as well as its colour.
    static std::vector<UIShape> EmptyStar(Color outline, Color fill = Color::Clear());
    static std::vector<UIShape> Play(Color color = Color::White());
    static std::vector<UIShape> Back(Color color = Color::White());
    static std::vector<UIShape> Close(Color color = Color::White());
    static std::vector<UIShape> Check(Color color = Color::White());
};

}  // namespace velmora
