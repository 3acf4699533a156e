#pragma once
// The player's "less motion" choice and what it changes: the decorative tweens (pops, bounces,
// wobbles, the end camera's swing) go straight to their end, the rays stop turning and the
// fades take a third of their time. Nothing the play depends on moves differently.
namespace velmora::motion {

// The choice in force (the profile's setting).
bool Less();
// Hands the choice to the engine's tweens; called at start and whenever it changes.
void Apply();
// The length of a fade of `seconds` under the choice in force.
float FadeSeconds(float seconds);

}  // namespace velmora::motion
