/*
 * Keeps one replaceable opener function and forwards taps to it, counting those that find none.
 * The count is not cleared when an opener is installed later.
 */
#include "korvet/debugmenu/DebugMenuAccess.h"

#include <utility>

namespace korvet::DebugMenuAccess {

namespace {
std::function<void()>& Opener()
{
    static std::function<void()> opener;
    return opener;
}
int unansweredTaps = 0;
} // namespace

void SetProductionSecurityOpener(std::function<void()> opener) { Opener() = std::move(opener); }

void OpenMenuWithProductionSecurity()
{
    if (Opener()) {
        // The first call fetches the stored function and the second runs it.
        Opener()();
        return;
    }
    ++unansweredTaps;
}

int UnansweredTaps() { return unansweredTaps; }

} // namespace korvet::DebugMenuAccess
