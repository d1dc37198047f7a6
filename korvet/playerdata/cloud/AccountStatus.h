#pragma once

// The account state of a cloud back-end, shared by every back-end and client of the cloud save.

#include <cstdint>

namespace korvet {

enum class AccountStatus : std::int32_t {
    Unknown = 0,
    LoggedIn = 1,
    LoggedOut = 2,
    LoggedInAnotherAccount = 3,
    LoggedOutFromCurrentAccount = 4,
};

const char* ToString(AccountStatus status);   // the enumerator's name; "Unknown(n)" is not produced here

} // namespace korvet
