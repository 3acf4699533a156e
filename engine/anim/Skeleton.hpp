#pragma once
// A posed instance of a rig: bones with a local pose and a world transform (in skeleton
// space, which the owning object's matrix maps into the world), slots with their colour
// and shown shape, the active skin and the two-bone aim chains.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone* parent() const { return parent_; }

    // Local pose, in the parent bone's space; rotation in degrees.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    void SetToSetupPose();
    // From the parent's world transform, which must be current.
    void UpdateWorldTransform();

    // World pose in skeleton space, as of the last world update.
    float worldX() const { return worldX_; }
    float worldY() const { return worldY_; }
    Vector2 worldPosition() const { return {worldX_, worldY_}; }
    float worldRotation() const;  // degrees, of the bone's x axis
    Vector2 worldScale() const;
    Vector2 LocalToWorld(Vector2 local) const {
        return {a_ * local.x + c_ * local.y + worldX_, b_ * local.x + d_ * local.y + worldY_};
    }
    Vector2 WorldToLocal(Vector2 world) const;
    // Bone space -> skeleton space: (a, b) is the x axis, (c, d) the y axis.
    float a() const { return a_; }
    float b() const { return b_; }
    float c() const { return c_; }
    float d() const { return d_; }

private:
    friend class Skeleton;
    // The aim chains bend a bone without touching its animated local rotation.
    void UpdateWorldTransform(float withRotation);
    // Turns the bone's drawn x axis by `degrees` in skeleton space.
    void TurnInWorld(float degrees);

    const BoneData* data_;
    Bone* parent_;
    float appliedRotation_ = 0;  // the rotation the world pose was computed with
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {}

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    Bone& bone() const { return *bone_; }

    Color color = Color::White();
    const Attachment* attachment = nullptr;  // nothing drawn when empty
    std::string attachmentName;

private:
    const SlotData* data_;
    Bone* bone_;
};

struct IkConstraint {
    const IkData* data = nullptr;
    float mix = 0;
};

class Skeleton {
public:
    // A skeleton of nothing: every look-up finds nothing.
    Skeleton();
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;
    Skeleton(Skeleton&&) = default;
    Skeleton& operator=(Skeleton&&) = default;

    const SkeletonData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }

    // Unknown names log one line naming the skeleton and the name, and give nullptr.
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    // Silent look-ups, for code that asks whether a rig has something.
    Bone* TryFindBone(std::string_view name);
    Slot* TryFindSlot(std::string_view name);

    // Shows the skin's colours and shapes at once; an unknown name logs and keeps the
    // current skin. An empty name returns to the setup look.
    bool SetSkin(std::string_view skinName);
    const SkinData* skin() const { return skin_; }
    const std::string& skinName() const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours and shown shapes back to what the setup pose and the skin say.
    void SetSlotsToSetupPose();
    void SetIkToSetupPose();

    // Parent-first world transforms, then the aim chains bend toward their targets.
    void UpdateWorldTransform();

    // Looks a shape up in the active skin first, then in the slot's own; "" gives nullptr.
    const Attachment* GetAttachment(int slotIndex, std::string_view attachmentName) const;
    void SetAttachment(int slotIndex, std::string_view attachmentName);

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    std::vector<IkConstraint>& ik() { return ik_; }
    const std::vector<IkConstraint>& ik() const { return ik_; }

private:
    void SetSlotToSetupPose(std::size_t index);
    void ApplyIk(const IkConstraint& constraint);
    void UpdateBoneAndDescendants(std::size_t first);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<IkConstraint> ik_;
    const SkinData* skin_ = nullptr;
};

}  // namespace velmora
