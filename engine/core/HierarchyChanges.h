#pragma once

// A count of changes to the objects and where they are: a transform's local values (when they
// really change), parents and sibling order, active and enabled flags, layers, components added
// or destroyed, objects created, destroyed or moved between scenes, and whatever else a library
// reports here (the screen's size, the renderer). Work derived from the hierarchy, such as the
// interface's draw commands, is kept while the count stays the one it was made at; what lies in
// plain fields of components is not counted and must be compared by whoever keeps such work.
// Main thread only.

#include <cstdint>

namespace engine {

class HierarchyChanges {
public:
    static std::uint64_t Count() { return count; }
    static void Note() { ++count; }

private:
    static inline std::uint64_t count = 0;
};

} // namespace engine
