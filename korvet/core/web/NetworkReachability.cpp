/*
 * Answers from one atomic override shared by the whole process, so a test may set it from another
 * thread; with no override the answer is true.
 */
#include "korvet/core/web/NetworkReachability.h"

#include <atomic>

namespace korvet {

namespace {
std::atomic<int> forced{-1};   // -1: platform answer, 0: unreachable, 1: reachable
}

bool NetworkReachability::IsReachable()
{
    const int value = forced.load();
    return value < 0 ? true : value == 1;
}

void NetworkReachability::SetForTests(std::optional<bool> reachable)
{
    forced = reachable ? (*reachable ? 1 : 0) : -1;
}

} // namespace korvet
