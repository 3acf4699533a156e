/*
 * Keeps a tree of local poses and derives world matrices from them on demand. Setters change the
 * local pose and mark the transform and its descendants dirty; the next read rebuilds the cached
 * matrix from the parent's, cleaning the ancestors on the way. World setters convert into the
 * parent's space and then go through the local setters. Any new code that changes a local field or
 * a parent link must call MarkDirty, or stale matrices are returned.
 */
#include "engine/core/Transform.hpp"

#include <cassert>
#include <cmath>

#include "engine/core/GameObject.hpp"

namespace velmora {

// The product applies o first and this matrix second, hence parent * local. The columns (a, b) and
// (c, d) are the images of the x and y axes; depth only adds up.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine2D Affine2D::Inverse() const {
    const float det = Determinant();
    Affine2D r;
    // A scale of zero on an axis cannot be undone, so only the translation is negated here, which
    // avoids dividing by nearly zero.
    if (std::fabs(det) < 1e-12f) {
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The offset must pass through the inverted axes: with scale 2 and tx 10, r.a is 0.5 and r.tx
    // is -5, so a point at 12 maps back to 0.5 * 12 - 5 = 1.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

// Rotation about z, then x, then y, seen from the front: x and y turns foreshorten.
Affine2D Transform::LocalMatrix() const {
    if (localEuler_.x == 0 && localEuler_.y == 0) {
        // The usual 2D case: a turn about z alone, and often none at all.
        const bool turned = localEuler_.z != 0;
        const float rz = localEuler_.z * Mathf::Deg2Rad;
        // An unturned transform skips the trigonometry and gets exact 1 and 0.
        const float cz = turned ? std::cos(rz) : 1.0f, sz = turned ? std::sin(rz) : 0.0f;
        Affine2D m;
        m.a = cz * localScale_.x;
        m.b = sz * localScale_.x;
        m.c = -sz * localScale_.y;
        m.d = cz * localScale_.y;
        m.tx = localPosition_.x;
        m.ty = localPosition_.y;
        m.tz = localPosition_.z;
        return m;
    }
    const float rx = localEuler_.x * Mathf::Deg2Rad, ry = localEuler_.y * Mathf::Deg2Rad,
                rz = localEuler_.z * Mathf::Deg2Rad;
    const float cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry);
    const float cz = std::cos(rz), sz = std::sin(rz);
    // These are the x and y rows of the full rotation; the depth row is dropped. A turn of 60
    // degrees about y alone gives r00 = 0.5, half the width, and 180 degrees gives -1, a mirror
    // image.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz;
    const float r10 = cx * sz, r11 = cx * cz;
    Affine2D m;
    m.a = r00 * localScale_.x;
    m.b = r10 * localScale_.x;
    m.c = r01 * localScale_.y;
    m.d = r11 * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.tz = localPosition_.z;
    return m;
}

const Affine2D& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Asking the parent first cleans the whole chain above, so a clean transform never sits
        // under a dirty one. InvalidateWorld relies on this when it stops early.
        world_ = parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        worldDirty_ = false;
    }
    return world_;
}

void Transform::MarkDirty() {
    // Counted even when the matrix is already dirty, so that callers comparing versions see each
    // change.
    ++version_;
    InvalidateWorld();
}

// A dirty transform always has dirty descendants, so the walk stops at the first one.
void Transform::InvalidateWorld() {
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* child : children_) child->InvalidateWorld();
}

// Sums the counters up the chain, so a change to an ancestor shows as well: own 3 and parent 5
// give 8, and moving the parent makes it 9.
unsigned long long Transform::version() const {
    unsigned long long total = version_;
    for (const Transform* t = parent_; t; t = t->parent_) total += t->version_;
    return total;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    localEuler_ = e;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    const Affine2D& m = localToWorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // Under a parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(parent_->localToWorldMatrix().Inverse().Apply(p));
}

// Adds the angles axis by axis up the chain instead of reading them from the matrix: 20 degrees
// about z under a parent at 30 gives 50. SetEulerAngles is the matching subtraction.
Vector3 Transform::eulerAngles() const {
    Vector3 e = localEuler_;
    for (const Transform* t = parent_; t; t = t->parent_) e += t->localEuler_;
    return {Mathf::WrapAngle(e.x), Mathf::WrapAngle(e.y), Mathf::WrapAngle(e.z)};
}

void Transform::SetEulerAngles(Vector3 e) {
    const Vector3 parentEuler = parent_ ? parent_->eulerAngles() : Vector3{};
    SetLocalEulerAngles(e - parentEuler);
}

// Multiplies the scales axis by axis and ignores rotation, so it can differ from the matrix when a
// turned child has an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::right() const {
    const Affine2D& m = localToWorldMatrix();
    // The image of the local x axis with its scale removed. A negative x scale still flips the
    // direction.
    return Vector3(Vector2{m.a, m.b}.normalized());
}

Vector3 Transform::up() const {
    const Affine2D& m = localToWorldMatrix();
    return Vector3(Vector2{m.c, m.d}.normalized());
}

Vector3 Transform::TransformPoint(Vector3 local) const { return localToWorldMatrix().Apply(local); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return localToWorldMatrix().Inverse().Apply(world); }
Vector2 Transform::TransformVector(Vector2 local) const { return localToWorldMatrix().ApplyVector(local); }
// The delta is in world axes, not turned or scaled by this transform.
void Transform::Translate(Vector3 delta) { SetPosition(position() + delta); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) return;  // would make a cycle
    }
    // The world pose must be read before the link changes, as all three values depend on the old
    // parent.
    const Vector3 worldPos = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // World scale 3 under a parent of scale 2 gives local 1.5. Where the parent's scale is
        // about zero, the world value is kept as the local one.
        auto divide = [](float v, float by) { return std::fabs(by) > 1e-12f ? v / by : v; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        MarkDirty();
        SetEulerAngles(worldEuler);
        SetPosition(worldPos);
    }
    // Needed when the local pose is kept too: the world matrix, cached by position() above, still
    // belongs to the old parent.
    MarkDirty();
    // Called last, so the owner sees the new parent and the settled pose.
    owner_->OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed branch does not end the search: with two children named "Arm", "Arm/Hand" is
        // found even if only the second has a "Hand".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    // Roots have no sibling list here, so each of them reports 0.
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Only the order changes, not any pose, so no matrix needs to be marked dirty.
void Transform::SetAsLastSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

}  // namespace velmora
