#pragma once

// The app instance's token as readers outside its module see it (debug pages, the support
// gesture). The running token module installs itself in ServiceLocator<IFirebaseToken>.

#include <string>

namespace korvet {

class IFirebaseToken {
public:
    virtual ~IFirebaseToken() = default;
    virtual std::string FirebaseTokenID() const = 0;   // empty until the token has arrived
};

} // namespace korvet
