/*
 * Gives each account state its fixed name for display and logs.
 */
#include "korvet/playerdata/cloud/AccountStatus.h"

namespace korvet {

const char* ToString(AccountStatus status)
{
    switch (status) {
    case AccountStatus::Unknown: return "Unknown";
    case AccountStatus::LoggedIn: return "LoggedIn";
    case AccountStatus::LoggedOut: return "LoggedOut";
    case AccountStatus::LoggedInAnotherAccount: return "LoggedInAnotherAccount";
    case AccountStatus::LoggedOutFromCurrentAccount: return "LoggedOutFromCurrentAccount";
    }
    // Reached by a number cast to the enum without a matching enumerator, such as 7.
    return "Unknown";
}

} // namespace korvet
