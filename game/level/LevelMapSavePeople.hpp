#pragma once
// The descriptor on the root of a save-the-princess layout: where the hero and the princess
// stand (children 0 and 1), which way they face, the arrows the level grants, the pins that
// block the way and where the lava and the water pour from. Its one rule: the path is open
// once every blocking pin has started its slide.
#include <span>
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class Nail;

class LevelMapSavePeople : public Component {
public:
    Ref<Transform> posStick;
    Ref<Transform> posStickPeople;
    Player_Side side = Player_Side::Right;
    Player_Side side_people = Player_Side::Left;
    int number_arrow = 0;
    std::vector<Ref<Nail>> nailFinal;
    std::vector<Ref<Transform>> list_pos_liquid;
    std::vector<Ref<Transform>> list_pos_water;

    // Child 0 and child 1 of the layout, read again on every call.
    Transform* GetPosStick();
    Transform* GetPosStickPeople();
    Player_Side GetSidePlayer() const { return side; }
    Player_Side GetSidePeople() const { return side_people; }
    int GetNumberArrow() const { return number_arrow; }
    const std::vector<Ref<Transform>>& GetListLiquid() const { return list_pos_liquid; }
    const std::vector<Ref<Transform>>& GetListWater() const { return list_pos_water; }

    void ActionNail(const Action& onStickFindPath);
    void RemoveActionNail(const Action& onStickFindPath);
    bool isReadyFindPath() const;
};

// The path-open rule the save-people and get-gold layouts share.
namespace BlockingPins {
// Subscribes (or unsubscribes) the handler to OnReadyFindPath of each pin, in list order.
void Subscribe(std::span<const Ref<Nail>> pins, const Action& handler);
void Unsubscribe(std::span<const Ref<Nail>> pins, const Action& handler);
// True when every pin reports that it has moved; an empty list is open. A pin that is gone
// cannot have moved, so it keeps the way shut.
bool AllMoved(std::span<const Ref<Nail>> pins);
}  // namespace BlockingPins

// Child `index` of the layout, or null when it has fewer children.
Transform* LayoutChild(Transform& layout, int index);

}  // namespace velmora
