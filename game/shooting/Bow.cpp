/*
 * Turns the holder's pull into a bent string, guide lines and a volley of arrows. Both Shoot
 * overloads straighten the string and pass each arrow to Loose, which hides the drawn arrow and
 * guide line of that index and launches a real arrow from the template. Shoot points, drawn arrows
 * and guide lines are parallel lists, so one index means the same arrow in all three. Set numArrow
 * before SetWeapon, which uses it to switch points and drawn arrows on or off; drawn arrows hidden
 * by a shot come back with ShowFakeArrowAgain.
 */
#include "game/shooting/Bow.hpp"

#include "game/core/PlayerData.hpp"

#include "engine/physics/Collider2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"

namespace velmora {

namespace {
// Below this force the guide lines are left as they are.
constexpr float kMinGuideForce = 0.3f;
// The layer of figures drawn over the menus.
constexpr int kDisplayLayer = 10;

void SetActive(const Ref<Transform>& t, bool active) {
    if (t) t->gameObject().SetActive(active);
}
}  // namespace

void Bow::Start() { stickmanAnim = gameObject().GetComponentInParent<StickmanAnim>(); }

void Bow::Update() {
    if (!bowString || !stringStartPos || !stringMidPos || !stringEndPos) return;
    if (bowString->positionCount() != 3) bowString->SetPositionCount(3);
    // These are world positions, which is why SetWeapon turns on useWorldSpace for the string.
    bowString->SetPosition(0, stringStartPos->position());
    bowString->SetPosition(1, stringMidPos->position());
    bowString->SetPosition(2, stringEndPos->position());
}

std::vector<Vector3> Bow::GetCurrenShootPositions() const {
    std::vector<Vector3> out;
    out.reserve(shootPositions.size());
    for (const auto& p : shootPositions) {
        // An unset point yields the origin instead of being skipped, so the indexes still match
        // those of GetCurrenShootDirections.
        const Vector3 at = p ? p->position() : Vector3{};
        out.push_back({at.x, at.y, 0});
    }
    return out;
}

std::vector<Vector3> Bow::GetCurrenShootDirections() const {
    std::vector<Vector3> out;
    out.reserve(shootPositions.size());
    // An arrow leaves along its point's down axis: a point turned 90 degrees counterclockwise has
    // its up at (-1, 0), so it shoots towards +x.
    for (const auto& p : shootPositions) out.push_back(p ? -p->up() : Vector3{});
    return out;
}

void Bow::SetWeapon(Stickman& newHolder) {
    // With numArrow 3 and five points, points 0 to 2 are switched on and 3 and 4 off.
    for (std::size_t i = 0; i < shootPositions.size(); ++i) SetActive(shootPositions[i], static_cast<int>(i) < numArrow);
    for (std::size_t i = 0; i < fakeArrow.size(); ++i) {
        SetActive(fakeArrow[i], static_cast<int>(i) < numArrow);
        if (!fakeArrow[i]) continue;
        // The drawn arrows are only for show, so their colliders, like the weapon's own below,
        // must not touch the level.
        if (auto* collider = fakeArrow[i]->gameObject().GetComponent<Collider2D>()) collider->SetEnabled(false);
    }
    if (auto* collider = GetComponent<Collider2D>()) collider->SetEnabled(false);
    holder = &newHolder;
    if (bowString) {
        bowString->SetColors(Color::Black(), Color::Black());
        bowString->useWorldSpace = true;
    }
}

void Bow::LineDrag(Vector3 position) {
    if (!stringMidPos) return;
    const Transform* parent = stringMidPos->parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
    // Local x is pinned to 0, so the middle of the string slides only in its parent's y-z plane
    // however far sideways the hand goes.
    stringMidPos->SetLocalPosition({0, local.y, local.z});
}

void Bow::ShowFakeArrowAgain() {
    for (std::size_t i = 0; i < fakeArrow.size(); ++i) SetActive(fakeArrow[i], static_cast<int>(i) < numArrow);
}

Vector3 Bow::ReleasePoint() const {
    if (stickmanAnim) return stickmanAnim->shoot();
    return transform().position();  // a weapon without a hero lets go from where it is
}

// The aim assist asks for exactly as many dots as HideShootLine puts away, so none is left behind
// after a shot.
int Bow::GuideLength() const { return PlayerData::aimAssist > 0 ? GuideLineDrawer::kHiddenDots : aimRange; }

void Bow::ShowShootLine(float multiplier) {
    if (multiplier < kMinGuideForce) return;
    const Vector2 start = ReleasePoint().xy();
    for (std::size_t i = 0; i < drawer.size() && i < shootPositions.size(); ++i) {
        if (!drawer[i] || !shootPositions[i]) continue;
        // The line gets the same speed limit and force as the arrow: 60 at a force of 0.5 predicts
        // a launch at 30 units a second.
        drawer[i]->ShowShootLine((-shootPositions[i]->up()).xy(), start, bowMaxVelocity, multiplier, GuideLength());
    }
}

// The midpoint is taken from local positions, so the three string points need the same parent for
// it to lie between the ends.
void Bow::ReleaseString() {
    if (stringMidPos && stringStartPos && stringEndPos)
        stringMidPos->SetLocalPosition((stringStartPos->localPosition() + stringEndPos->localPosition()) * 0.5f);
}

bool Bow::Loose(std::size_t i, Vector3 position, Vector3 direction, float multiplier, Color color) {
    if (i < fakeArrow.size()) SetActive(fakeArrow[i], false);
    Arrow* fired = Instantiate<Arrow>(arrow, position);
    // A null result launches nothing and is not counted, though the drawn arrow and the guide line
    // are put away all the same.
    if (fired) fired->Shoot(position, direction, bowMaxVelocity, multiplier, color, holder.get());
    if (i < drawer.size() && drawer[i]) drawer[i]->HideShootLine();
    return fired != nullptr;
}

int Bow::Shoot(float multiplier, Color color, Vector3 reduce) {
    const Vector3 position = ReleasePoint();
    ReleaseString();
    int released = 0;
    for (int i = 0; i < numArrow; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // An index without a shoot point still fires, with only the negated `reduce` as its
        // direction.
        const Vector3 down = index < shootPositions.size() && shootPositions[index] ? -shootPositions[index]->up() : Vector3{};
        released += Loose(index, position, down - reduce, multiplier, color);
    }
    return released;
}

// Fires from positions and directions the caller supplies instead of the weapon's present pose.
// The volley ends at the shorter list: numArrow 3 with two positions releases 2.
int Bow::Shoot(float multiplier, Color color, Vector3 reduce, const std::vector<Vector3>& spos,
               const std::vector<Vector3>& dir) {
    ReleaseString();
    int released = 0;
    for (int i = 0; i < numArrow; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index >= spos.size() || index >= dir.size()) break;
        released += Loose(index, spos[index], dir[index] - reduce, multiplier, color);
    }
    return released;
}

void Bow::FixString() {
    if (bowString) {
        bowString->gameObject().SetLayer(kDisplayLayer);
        bowString->SetWidth(0.01f);
    }
    for (ParticleSystem* effect : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // The raise is added to the present order, so call this once per weapon: an effect at 5
        // goes to 106, and a second call would take it to 207.
        effect->sortingOrder += 101;
        effect->gameObject().SetLayer(kDisplayLayer);
    }
}

}  // namespace velmora
