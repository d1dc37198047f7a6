#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};        // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
};

Registry& GetRegistry()
{
    // Never destroyed, so objects that outlive main's statics can still leave their slots.
    static Registry& registry = *new Registry;
    return registry;
}

ObjectId Acquire(Object* object)
{
    Registry& r = GetRegistry();
    std::uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    Slot& s = r.slots[slot];
    s.object = object;
    if (++s.generation == 0) s.generation = 1;   // never hand out the empty generation
    return ObjectId{slot, s.generation};
}

void Release(ObjectId id)
{
    Registry& r = GetRegistry();
    if (id.slot == 0 || id.slot >= r.slots.size()) return;
    Slot& s = r.slots[id.slot];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;   // old handles to this slot now miss
    r.freeSlots.push_back(id.slot);
}

} // namespace

Object::Object() : id(Acquire(this)) {}
Object::Object(std::string name) : id(Acquire(this)), name(std::move(name)) {}
Object::~Object() { Release(id); }

Object* Object::Find(ObjectId id)
{
    if (id.IsEmpty()) return nullptr;
    const Registry& r = GetRegistry();
    if (id.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

} // namespace engine
