#pragma once

#include <cstdint>
#include <string>

namespace engine {

class GameObject;

// Identity of an engine object: a slot number plus the generation of that slot. A slot is reused
// after its object is destroyed, with a higher generation, so an old id never finds the new object.
// Generation 0 is the empty id.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool IsEmpty() const { return generation == 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// The base of everything the engine owns and hands out weak handles to (game objects, components).
// Never copied; never deleted by outside code (use Destroy).
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetObjectId() const { return id; }
    virtual const std::string& GetName() const { return name; }
    virtual void SetName(std::string value) { name = std::move(value); }
    // Destroy was called; the object is still usable until the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy; }

    // The live object with this id, or null once it is destroyed (or for the empty id).
    static Object* Find(ObjectId id);

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class GameObject;
    friend class Component;
    friend struct EngineAccess;
    ObjectId id;
    std::string name;
    bool pendingDestroy = false;
};

// Destruction at the end of the frame (after rendering and end-of-frame waits). For a game object:
// its components and those of its descendants get OnDisable then OnDestroy, children first, then
// all are deleted. For a component: OnDisable then OnDestroy, then it is removed. Null is ignored;
// a second call is ignored. Handles read null afterwards.
void Destroy(Object* object);
// Keeps the object's hierarchy (its root, when it has a parent) alive across scene loads.
void DontDestroyOnLoad(Object* object);

} // namespace engine
