/*
 * Turns local bone poses into world matrices in skeleton space, bends two-bone chains toward their
 * targets and picks the shape and colour a slot shows. Callers change local poses and then call
 * UpdateWorldTransform, which walks the bones in list order and applies the chains afterwards;
 * world values are stale until it runs. The walk relies on parents standing before their children
 * in the list. A bone keeps its local rotation apart from the one its matrix was built with, so a
 * chain's turn does not leak into the next frame's pose.
 */
#include "engine/anim/Skeleton.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.hpp"

namespace velmora {
namespace {

// The plain difference from 170 to -170 degrees is -340, although the bone has only 20 to go;
// scaling the unwrapped value by a mix would swing the bone the long way round.
float ShortestTurn(float from, float to) { return Mathf::WrapAngle(to - from); }

}  // namespace

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    // Kept in step so that a later turn starts from the setup angle; the matrix itself stays as it
    // was until the next world update.
    appliedRotation_ = rotation;
}

void Bone::UpdateWorldTransform() { UpdateWorldTransform(rotation); }

void Bone::UpdateWorldTransform(float withRotation) {
    appliedRotation_ = withRotation;
    const float r = withRotation * Mathf::Deg2Rad;
    const float cr = std::cos(r), sr = std::sin(r);
    // (la, lb) is the local x axis and (lc, ld) the local y axis. With a rotation of 90, scaleX 2
    // and scaleY 1 they come out as (0, 2) and (-1, 0).
    const float la = cr * scaleX, lb = sr * scaleX, lc = -sr * scaleY, ld = cr * scaleY;
    if (!parent_) {
        a_ = la;
        b_ = lb;
        c_ = lc;
        d_ = ld;
        worldX_ = x;
        worldY_ = y;
        return;
    }
    const Bone& p = *parent_;
    // Both local axes are carried through the parent's matrix, so the parent's rotation, scale and
    // mirroring are inherited.
    a_ = p.a_ * la + p.c_ * lb;
    b_ = p.b_ * la + p.d_ * lb;
    c_ = p.a_ * lc + p.c_ * ld;
    d_ = p.b_ * lc + p.d_ * ld;
    // The offset is in parent units: under a parent scaled by 2, an x of 10 lands 20 away from the
    // parent's origin.
    worldX_ = p.a_ * x + p.c_ * y + p.worldX_;
    worldY_ = p.b_ * x + p.d_ * y + p.worldY_;
}

// Under a mirrored parent a larger local angle turns the bone clockwise in skeleton space.
void Bone::TurnInWorld(float degrees) {
    const bool mirrored = parent_ && parent_->a_ * parent_->d_ - parent_->b_ * parent_->c_ < 0;
    // Adds to the applied rotation, not the local one, so a turn made by an earlier chain in the
    // same update is kept.
    UpdateWorldTransform(appliedRotation_ + (mirrored ? -degrees : degrees));
}

// A negative scaleX reverses the x axis, so the result is then half a turn away from the angle the
// rotations alone would give.
float Bone::worldRotation() const { return std::atan2(b_, a_) * Mathf::Rad2Deg; }

// Axis lengths, hence not negative: mirroring cannot be read from them.
Vector2 Bone::worldScale() const { return {std::sqrt(a_ * a_ + b_ * b_), std::sqrt(c_ * c_ + d_ * d_)}; }

Vector2 Bone::WorldToLocal(Vector2 world) const {
    const float det = a_ * d_ - b_ * c_;
    // A bone scaled to nothing on an axis has no inverse, and dividing by its determinant would
    // give infinities.
    if (std::fabs(det) < 1e-12f) return {};
    const float dx = world.x - worldX_, dy = world.y - worldY_;
    return {(d_ * dx - c_ * dy) / det, (a_ * dy - b_ * dx) / det};
}

Skeleton::Skeleton() : Skeleton(SkeletonData::Empty()) {}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_);
    // The reserve is essential: bones and slots keep pointers to elements of this vector, and a
    // reallocation while it grows would leave them dangling.
    bones_.reserve(data_->bones.size());
    for (const BoneData& bone : data_->bones)
        bones_.emplace_back(bone, bone.parent >= 0 ? &bones_[static_cast<std::size_t>(bone.parent)] : nullptr);
    slots_.reserve(data_->slots.size());
    for (const SlotData& slot : data_->slots) slots_.emplace_back(slot, bones_[static_cast<std::size_t>(slot.bone)]);
    for (const IkData& chain : data_->ik) ik_.push_back({&chain, chain.mix});
    // Set directly, without SetSkin, because the setup pose just below applies the skin to the
    // slots anyway.
    if (!data_->defaultSkin.empty()) skin_ = data_->FindSkin(data_->defaultSkin);
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::TryFindBone(std::string_view boneName) {
    const int index = data_->FindBoneIndex(boneName);
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

Slot* Skeleton::TryFindSlot(std::string_view slotName) {
    const int index = data_->FindSlotIndex(slotName);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

Bone* Skeleton::FindBone(std::string_view boneName) {
    Bone* bone = TryFindBone(boneName);
    if (!bone) Log::Warning("skeleton ", name(), ": no bone \"", boneName, "\"");
    return bone;
}

Slot* Skeleton::FindSlot(std::string_view slotName) {
    Slot* slot = TryFindSlot(slotName);
    if (!slot) Log::Warning("skeleton ", name(), ": no slot \"", slotName, "\"");
    return slot;
}

// Returns a reference, so the case without a skin needs a string that outlives the call.
const std::string& Skeleton::skinName() const {
    static const std::string none;
    return skin_ ? skin_->name : none;
}

// An unknown name returns false before anything is touched, leaving skin and slots as they were.
bool Skeleton::SetSkin(std::string_view skinName) {
    const SkinData* skin = nullptr;
    if (!skinName.empty()) {
        skin = data_->FindSkin(skinName);
        if (!skin) {
            Log::Warning("skeleton ", name(), ": no skin \"", skinName, "\"");
            return false;
        }
    }
    skin_ = skin;
    SetSlotsToSetupPose();
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
    SetIkToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) SetSlotToSetupPose(i);
}

void Skeleton::SetIkToSetupPose() {
    for (IkConstraint& chain : ik_) chain.mix = chain.data->mix;
}

// Layers the look: the slot's own data first, then whatever the skin overrides. The skin's fields
// are optional, so an unset one keeps the slot's value, while a set but empty attachment name
// hides the shape.
void Skeleton::SetSlotToSetupPose(std::size_t index) {
    Slot& slot = slots_[index];
    const SlotData& data = slot.data();
    slot.color = data.color;
    std::string_view shown = data.attachment;
    if (skin_) {
        if (const auto change = skin_->slots.find(static_cast<int>(index)); change != skin_->slots.end()) {
            if (change->second.color) slot.color = *change->second.color;
            if (change->second.attachment) shown = *change->second.attachment;
        }
    }
    SetAttachment(static_cast<int>(index), shown);
}

// The pointer leads into the shared rig data, not into a copy, so it is good for as long as that
// data lives.
const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (attachmentName.empty() || slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size())) return nullptr;
    if (skin_) {
        if (const auto change = skin_->slots.find(slotIndex); change != skin_->slots.end()) {
            if (const auto found = change->second.attachments.find(attachmentName); found != change->second.attachments.end())
                return &found->second;
        }
    }
    const auto& own = slots_[static_cast<std::size_t>(slotIndex)].data().attachments;
    const auto found = own.find(attachmentName);
    return found == own.end() ? nullptr : &found->second;
}

void Skeleton::SetAttachment(int slotIndex, std::string_view attachmentName) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size())) return;
    Slot& slot = slots_[static_cast<std::size_t>(slotIndex)];
    if (slot.attachmentName == attachmentName && (slot.attachment || attachmentName.empty())) return;
    slot.attachmentName = std::string(attachmentName);
    slot.attachment = GetAttachment(slotIndex, attachmentName);
}

// Starting again from the local rotations drops the chain turns of the previous update. Chains run
// in list order, so a later one sees the bones where an earlier one left them.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones_) bone.UpdateWorldTransform();
    for (const IkConstraint& chain : ik_) {
        if (chain.mix > 0) ApplyIk(chain);
    }
}

// Recomputes the world pose of `first` and of every later bone, keeping the rotations
// the aim chains have already given (a bone only depends on bones listed before it).
void Skeleton::UpdateBoneAndDescendants(std::size_t first) {
    // Bones that do not descend from the first one come out unchanged, so no ancestry test is
    // needed.
    for (std::size_t i = first; i < bones_.size(); ++i) bones_[i].UpdateWorldTransform(bones_[i].appliedRotation_);
}

// Analytic two-bone reach, solved in skeleton space: the shoulder stays, the upper bone
// turns so that the elbow lies on the circle that lets the lower bone's end meet the
// target (or the point `maxReach` along the way to it), bent to the chosen side.
void Skeleton::ApplyIk(const IkConstraint& chain) {
    const IkData& ik = *chain.data;
    Bone& upper = bones_[static_cast<std::size_t>(ik.parentBone)];
    Bone& lower = bones_[static_cast<std::size_t>(ik.childBone)];
    const Bone& target = bones_[static_cast<std::size_t>(ik.target)];

    const Vector2 shoulder = upper.worldPosition();
    Vector2 toTarget = target.worldPosition() - shoulder;
    float distance = toTarget.magnitude();
    // With the target on the shoulder there is no direction to aim in, and the chain keeps its
    // animated pose.
    if (distance < 1e-5f) return;
    const Vector2 direction = toTarget / distance;

    const Vector2 elbowInUpper{lower.x, lower.y};
    // Measured between world points, so the scale of the upper bone and its ancestors is included.
    const float upperLength = (upper.LocalToWorld(elbowInUpper) - shoulder).magnitude();
    const float lowerLength = lower.data().length * lower.worldScale().x;
    if (upperLength < 1e-5f || lowerLength < 1e-5f) return;

    // A maxReach of 0 means no limit.
    if (ik.maxReach > 0) distance = std::min(distance, ik.maxReach);
    const float span = upperLength + lowerLength;
    // Keeps the triangle solvable. Lengths of 30 and 20 allow distances from just over 10 to just
    // under 50, so a target 80 away gives an almost straight arm pointing at it.
    distance = Mathf::Clamp(distance, std::fabs(upperLength - lowerLength) + 1e-4f, span - 1e-4f);

    // Law of cosines for the angle at the shoulder: lengths 30 and 20 with a distance of 40 give
    // 2100 / 2400 = 0.875, an opening of about 29 degrees.
    const float cosOpen = (upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                          (2 * upperLength * distance);
    const float open = std::acos(Mathf::Clamp(cosOpen, -1, 1)) * (ik.bendPositive ? 1.0f : -1.0f);
    const float aimAngle = std::atan2(direction.y, direction.x);
    const float upperAngle = aimAngle + open;
    const Vector2 elbow = shoulder + Vector2{std::cos(upperAngle), std::sin(upperAngle)} * upperLength;
    const Vector2 hand = shoulder + direction * distance;
    // Aimed at the clamped hand point, since the target itself may be out of reach.
    const float lowerAngle = std::atan2(hand.y - elbow.y, hand.x - elbow.x) * Mathf::Rad2Deg;

    // The elbow need not sit on the upper bone's axis: turn the axis by the offset.
    const float elbowOffset = std::atan2(elbowInUpper.y, elbowInUpper.x) * Mathf::Rad2Deg;
    const float upperWorld = upperAngle * Mathf::Rad2Deg - elbowOffset;

    const float upperNow = upper.worldRotation();
    const float upperTurn = ShortestTurn(upperNow, upperWorld) * chain.mix;
    upper.TurnInWorld(upperTurn);
    // The lower bone's world rotation is read next and must already include the upper bone's turn.
    UpdateBoneAndDescendants(static_cast<std::size_t>(ik.parentBone) + 1);

    const float lowerNow = lower.worldRotation();
    const float lowerTurn = ShortestTurn(lowerNow, lowerAngle) * chain.mix;
    lower.TurnInWorld(lowerTurn);
    UpdateBoneAndDescendants(static_cast<std::size_t>(ik.childBone) + 1);
}

}  // namespace velmora
