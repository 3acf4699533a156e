#pragma once
// The weapon a hero holds: shoot points, the string with its movable middle, the arrows
// drawn on it before a shot and one guide line per arrow of a volley.
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class Stickman;
class StickmanAnim;
class GuideLineDrawer;
class LineRenderer;

class Bow : public Component {
public:
    int ID = 0;
    int numArrow = 1;
    int repeatArrow = 1;
    int aimRange = 5;
    // How many dots the guide line shows: the weapon's reach, or every dot with the aim assist on.
    int GuideLength() const;
    float bowMaxVelocity = 60;
    std::vector<Ref<Transform>> shootPositions;
    std::vector<Ref<GuideLineDrawer>> drawer;
    Ref<Transform> stringStartPos, stringMidPos, stringEndPos;
    Ref<LineRenderer> bowString;
    std::vector<Ref<Transform>> fakeArrow;
    Ref<Stickman> holder;
    Ref<StickmanAnim> stickmanAnim;
    const Prefab* arrow = nullptr;
    WEAPON_TYPE WeaponType = WEAPON_TYPE::BOW;

    void Start() override;
    void Update() override;

    std::vector<Vector3> GetCurrenShootPositions() const;
    std::vector<Vector3> GetCurrenShootDirections() const;
    // Virtual so the hero's own tests can stand a recording double in for the weapon.
    virtual void SetWeapon(Stickman& newHolder);
    virtual void LineDrag(Vector3 position);
    virtual void ShowFakeArrowAgain();
    virtual void ShowShootLine(float multiplier);
    // One volley; returns the number of arrows that left the weapon.
    virtual int Shoot(float multiplier, Color color, Vector3 reduce);
    virtual int Shoot(float multiplier, Color color, Vector3 reduce, const std::vector<Vector3>& spos,
                      const std::vector<Vector3>& dir);
    virtual void FixString();
    void SetArrow(const Prefab* a) { arrow = a; }

private:
    // Where the first volley leaves: the hero's release bone.
    Vector3 ReleasePoint() const;
    // The middle of the string back halfway between its ends.
    void ReleaseString();
    // One arrow of a volley from shoot point `i`; false when the arrow template is missing.
    bool Loose(std::size_t i, Vector3 position, Vector3 direction, float multiplier, Color color);
};

}  // namespace velmora
