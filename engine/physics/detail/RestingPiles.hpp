#pragma once
// Box2D puts a group of touching bodies to sleep only when every one of them has moved
// slower than 0.01 units per second for half a second and the group's overlaps are all
// solved. A heavy pile of small bodies (a pool of liquid) jitters just above that for many
// seconds after it has visibly come to rest, and is stepped in full all that time. Bodies
// given a sleep threshold are judged by it instead: a group of touching bodies that have all
// been slower than their threshold for half a second goes to sleep together, and wakes as
// Box2D wakes any sleeping group, when something awake touches it.
#include <box2d/box2d.h>

#include <vector>

namespace velmora::detail {

struct BodyState;

class RestingPiles {
public:
    static constexpr float kTimeToSleep = 0.5f;      // seconds, as Box2D's own rule
    static constexpr float kStillTurning = 10.0f;    // degrees per second
    // Grouping walks every contact, so it is done every few steps only: a group falls
    // asleep at most that much later.
    static constexpr int kStepsBetweenGroupings = 5;

    // After each step: ages the stillness of the bodies that have a threshold and puts the
    // groups that have rested long enough to sleep.
    void AfterStep(const std::vector<BodyState*>& bodies, b2World& world, float dt);

private:
    int Root(int node);
    void Join(const b2Body& a, const b2Body& b);

    int stepsToGrouping_ = 0;
    std::vector<BodyState*> nodes_;  // the awake bodies of this pass
    std::vector<int> parent_;
    std::vector<char> groupRests_;
    std::vector<char> groupHasThreshold_;
};

}  // namespace velmora::detail
