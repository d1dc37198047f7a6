#pragma once

// What the cloud save calls on Android through the native-services plugin: its call bridge into
// Android-side classes (static methods with int and text arguments, answering JSON text) and its
// Google sign-in. The desktop program has neither; the tests use the simulated Drive device.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

using AndroidArgument = std::variant<int, std::string>;

class AndroidCallBridge {
public:
    using Answer = std::function<void(const std::string& json)>;
    virtual ~AndroidCallBridge() = default;
    // Calls a static method of an Android-side class. The class answers through `answer` once (a
    // change subscription once, then once per change), possibly from within the call or from
    // another thread; an empty answer is never called.
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<AndroidArgument>& arguments, Answer answer) = 0;
    // A synchronous call answering text.
    virtual std::string CallStaticString(const std::string& className, const std::string& method,
                                         const std::vector<AndroidArgument>& arguments) = 0;
};

struct GoogleAccount {
    int nativeId = 0;   // the plugin's id of its native account object, passed to Drive calls
    std::string id, displayName, givenName, email, photoUrl;
};

struct GoogleSignInResult {
    bool success = false;
    int statusCode = 0;
    std::string statusName;   // e.g. "SUCCESS", "SIGN_IN_REQUIRED"
    std::string message;
    GoogleAccount account;    // when success
};

class GoogleSignInPlugin {
public:
    using Completion = std::function<void(const GoogleSignInResult&)>;
    virtual ~GoogleSignInPlugin() = default;
    virtual int CreateOptionsBuilder() = 0;                        // the builder's native id
    virtual void BuildClient(int builderId, const std::string& scope) = 0;
    virtual std::optional<GoogleAccount> LastSignedInAccount() = 0;
    virtual void SilentSignIn(Completion completion) = 0;
    virtual void SignIn(Completion completion) = 0;                // the interactive flow
    virtual void SignOut() = 0;
};

} // namespace sdk
