#pragma once
// The card over the first scene that says where a profile which could not be read was kept
// (see UIKeptProfileCard). Built only when the store was moved aside on opening.
namespace velmora {

class Scene;
class UIKeptProfileCard;

// Null when the profile opened as it was.
UIKeptProfileCard* BuildKeptProfileCard(Scene& scene);

}  // namespace velmora
