/*
 * Stores local position, rotation and scale, and works out world values by recursing up the parent
 * chain, with nothing cached. World setters convert into the parent's space and go through the
 * local setters, which note a hierarchy change only when the value differs but notify the subtree
 * on every call. Parent and child links are raw pointers, so SetParent and the destructor update
 * both ends.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Under a parent flattened to scale 0 on one axis, the child gets local scale 0 there instead of
// infinity or NaN.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

} // namespace

Transform::~Transform()
{
    // Unlinks both ways so that neither the parent's list nor a surviving child points here. The
    // children become roots without being notified.
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : children) child->parent = nullptr;
}

void Transform::SetLocalPosition(const Vector3& value)
{
    if (!Same(value, localPosition)) HierarchyChanges::Note();
    localPosition = value;
    NotifyChanged();
}

void Transform::SetLocalRotation(const Quaternion& value)
{
    // Normalized before the comparison, so the test is against what will be stored. A quaternion
    // and its negation turn alike but count as a change.
    const Quaternion next = value.Normalized();
    if (!Same(next, localRotation)) HierarchyChanges::Note();
    localRotation = next;
    NotifyChanged();
}

void Transform::SetLocalScale(const Vector3& value)
{
    if (!Same(value, localScale)) HierarchyChanges::Note();
    localScale = value;
    NotifyChanged();
}

// Only the parent's matrix matters: under an unrotated parent at x 10 with scale 2, local x 1 is
// world x 12.
Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const Vector3& value)
{
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

Quaternion Transform::Rotation() const { return parent ? (parent->Rotation() * localRotation).Normalized() : localRotation; }

void Transform::SetRotation(const Quaternion& value)
{
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * value : value);
}

Vector3 Transform::LossyScale() const
{
    // Rotation is left out, so under a rotated parent with uneven scale this only approximates the
    // true world scale.
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation * Quaternion::Euler(eulerDegrees)); }

void Transform::Translate(const Vector3& delta) { SetPosition(Position() + delta); }

Matrix4x4 Transform::LocalToWorldMatrix() const
{
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseOrIdentity(); }

Vector3 Transform::TransformPoint(const Vector3& local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }

Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent) return;
    // IsChildOf is also true for the object itself, so one test covers both cases. A cycle would
    // keep the upward walks, such as Root, from ending.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Warning("cannot parent \"" + GetName() + "\" under itself or one of its descendants");
        return;
    }
    HierarchyChanges::Note();
    GameObject& object = GetGameObject();
    // These four are read before relinking because each can depend on the old parent chain.
    const bool wasActive = object.ActiveInHierarchy();
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
        Scene& target = parent->GetGameObject().GetScene();
        if (&target != &object.GetScene()) EngineAccess::MoveToScene(object, target);
    }
    if (worldPositionStays) {
        if (parent) {
            // Takes the new parent's share out of each world value: world scale 6 under a parent
            // of scale 2 becomes local 3. The fields are written directly so that the subtree is
            // notified once, below.
            localPosition = parent->InverseTransformPoint(worldPosition);
            localRotation = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            const Vector3 ps = parent->LossyScale();
            localScale = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y), SafeDivide(worldScale.z, ps.z)};
        } else {
            localPosition = worldPosition;
            localRotation = worldRotation;
            localScale = worldScale;
        }
    }
    OnTransformParentChanged();
    NotifyChanged();
    // Read again after the hooks have run; moving an active object under an inactive parent
    // changes it, and the subtree is then refreshed.
    const bool isActive = object.ActiveInHierarchy();
    if (wasActive != isActive) EngineAccess::RefreshSubtree(object, isActive);
}

Transform* Transform::GetChild(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        // For "a/b" the first pass matches "a" and strips "a/", and the second matches "b" and
        // stops. The first child with a matching name wins with no backtracking, so a "b" under a
        // second "a" is not found.
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->GetName() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Only an empty path leaves current at this transform, and that counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &other) return true;
    }
    return false;
}

std::size_t Transform::GetSiblingIndex() const
{
    if (!parent) return 0;
    const auto& siblings = parent->children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C, and
    // moving it to 3 is clamped to 2, giving B, C, A.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
    HierarchyChanges::Note();
    NotifyChanged();
}

void Transform::SetAsLastSibling()
{
    if (parent) SetSiblingIndex(parent->children.size());
}

void Transform::CopyFrom(const Transform& previous)
{
    // Copies only the local values; it notifies nobody and leaves the parent and child links
    // alone.
    localPosition = previous.localPosition;
    localRotation = previous.localRotation;
    localScale = previous.localScale;
}

void Transform::NotifyChanged()
{
    OnTransformChanged();
    // Loops by index and rereads the size because a hook may change the child list, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->NotifyChanged();
}

} // namespace engine
