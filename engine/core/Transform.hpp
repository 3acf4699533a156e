#pragma once
// Position, rotation and scale of an object in its parent's space, with the world
// getters and setters derived from the parent chain.
//
// Positions follow the full parent matrix (translation, rotation, scale), so a negative
// x scale mirrors everything under it. Euler angles are degrees; the world angle is the
// sum of the local angles up the chain, scale left out (a mirrored parent does not change
// its children's world angle). Directions (`right`, `up`) are read off the world matrix,
// so they do mirror: they point where the drawn axis points.
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class GameObject;

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty); z is carried as an offset.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;

    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
    float Determinant() const { return a * d - b * c; }
};

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;

    Vector3 right() const;  // world direction of local +x, unit length
    Vector3 up() const;     // world direction of local +y, unit length
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformVector(Vector2 local) const;
    void Translate(Vector3 delta);  // moves by delta in world space

    const Affine2D& localToWorldMatrix() const;
    Affine2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

    // Bumped whenever this transform or one of its ancestors changes.
    unsigned long long version() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void MarkDirty();
    void InvalidateWorld();
    Affine2D LocalMatrix() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    mutable Affine2D world_{};
    mutable bool worldDirty_ = true;
    unsigned long long version_ = 1;
};

}  // namespace velmora
