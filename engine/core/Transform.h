#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy itself.
// Every GameObject has exactly one Transform (or a type derived from it, which replaces it when
// added). World values are computed from the chain of parents on each read.
// Derived types hear about changes through OnTransformChanged.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- Local values (relative to the parent) ----
    const Vector3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& value);
    const Quaternion& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& value);

    // ---- World values ----
    Vector3 Position() const;
    void SetPosition(const Vector3& value);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;                     // product of the scales up the chain
    void Rotate(const Vector3& eulerDegrees);       // about the local axes
    void Translate(const Vector3& delta);           // in world space

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;   // rotation only

    // ---- Hierarchy ----
    Transform* Parent() const { return parent; }
    // Null parent makes it a root in its current scene. With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are. A parent in another scene moves
    // the object and its descendants into that scene. Refuses (logged) to parent under itself or
    // a descendant.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children.size(); }
    Transform* GetChild(std::size_t index) const;   // null when out of range
    const std::vector<Transform*>& Children() const { return children; }
    Transform* Find(std::string_view childName) const;   // a direct child by name, or a "a/b" path
    Transform& Root();
    bool IsChildOf(const Transform& other) const;   // true also for itself
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);        // clamped to the last position
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    // Called after this transform's local values or parent changed, and on every descendant
    // (whose world values changed with it).
    virtual void OnTransformChanged() {}
    // Called after the parent changed, before OnTransformChanged.
    virtual void OnTransformParentChanged() {}
    // Called on the replacement when a derived transform takes this one's place on an object.
    virtual void CopyFrom(const Transform& previous);

private:
    friend class GameObject;
    friend struct EngineAccess;
    void NotifyChanged();
    Transform* parent = nullptr;          // never owning
    std::vector<Transform*> children;     // never owning; sibling order
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1.0f, 1.0f, 1.0f};
};

} // namespace engine

#include "engine/core/GameObject.h"
