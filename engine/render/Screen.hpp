#pragma once
// The logical screen the game is laid out on: always 1920 x 1080 canvas pixels, whatever
// the window's size (the window letterboxes it).
namespace velmora {

class Screen {
public:
    static constexpr int width() { return 1920; }
    static constexpr int height() { return 1080; }
};

}  // namespace velmora
