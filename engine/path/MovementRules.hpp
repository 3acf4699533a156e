#pragma once
// What a walking character can do on a side-view grid, in cells: how much room it needs,
// how high it steps, how far it drops and jumps, and what a jump or a drop costs extra.
namespace velmora {

struct MovementRules {
    int clearanceHeight = 10;  // free cells the body needs from its feet upward
    int clearanceWidth = 3;    // columns the body covers; its feet stand on any of them
    int maxStepUp = 1;         // rise (or fall) taken in a stride, without a jump or a drop
    int maxDrop = 30;          // deepest fall off a ledge
    int maxJumpGap = 3;        // widest run of columns a jump crosses before landing
    int maxJumpRise = 4;       // highest a jump lifts the feet; no ground higher above them is reached
    float maxLip = 0.02f;      // a rise of ground within a row walked over without a hop
    float jumpPenalty = 4;     // extra cost of a jump, in cells, so walking wins a tie
    float dropPenalty = 1;     // extra cost of a drop
};

}  // namespace velmora
