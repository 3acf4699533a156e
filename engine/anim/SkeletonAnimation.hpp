#pragma once
// The component that plays and draws a rig on its object. Each frame: the animation state
// advances in scaled time and poses the skeleton, `UpdateLocal` lets game code place bones
// (the hero's aim bones), the world pose is computed (aim chains included), `UpdateWorld`
// tells followers, and the slots are drawn in order through the object's matrix, so a
// negative x scale mirrors the figure.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.hpp"
#include "engine/anim/Skeleton.hpp"
#include "engine/core/Event.hpp"
#include "engine/render/Renderer.hpp"

namespace velmora {

// Draws the skeleton's slots in the current space (skeleton units), tinted by `color`;
// `scratch` is a buffer the caller keeps between frames.
void DrawSkeleton(RenderContext& context, const Skeleton& skeleton, Color color, std::vector<Vector2>& scratch);

class SkeletonAnimation : public Renderer {
public:
    // Set by the template, read when the component wakes (or on first use).
    std::string skeletonFile;      // "stickman" -> <game data>/skeletons/stickman.json
    std::string initialSkin;       // empty: the rig's default skin
    std::string initialAnimation;  // started on track 0 when loaded; empty: setup pose
    bool loop = true;              // for the initial animation
    float timeScale = 1;

    // After the animation is applied, before world transforms are computed.
    Event<Skeleton&> UpdateLocal;
    // After world transforms are computed.
    Event<Skeleton&> UpdateWorld;

    Skeleton& skeleton();
    AnimationState& state();
    // False when the rig file could not be loaded (the log says why); nothing is drawn.
    bool valid();

    // Loads another rig now, replacing skeleton and state.
    void Load(std::string_view file);
    // Counts the skeletons built so far; bone pointers from an older one are gone.
    unsigned generation() const { return generation_; }

    // One frame's work by `delta` scaled seconds (Update passes Time::deltaTime()).
    void Advance(float delta);
    // Poses without advancing time: apply the state, the local hook, world transforms.
    void Refresh();

    // Where a bone is in the world, through the object's matrix.
    Vector3 BoneWorldPosition(const Bone& bone) const;
    // The world direction of the bone's x axis, as drawn (mirroring included).
    Vector2 BoneWorldDirection(const Bone& bone) const;

    void Awake() override;
    void Update() override;
    void Draw(RenderContext& context) override;

private:
    void EnsureLoaded();

    Skeleton skeleton_;
    AnimationState state_;
    bool loaded_ = false;
    bool valid_ = false;
    unsigned generation_ = 0;
    std::vector<Vector2> scratch_;
};

}  // namespace velmora
