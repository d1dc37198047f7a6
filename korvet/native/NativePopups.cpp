/*
 * Routes the static dialog calls to the installed service, or keeps them as closures until there
 * is one. The helpers go through Send, which runs a request at once if Instance() is set and
 * otherwise appends it to a process-wide list that InitializeModule later empties in order.
 */
#include "korvet/native/NativePopups.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/native/NativePopupsFactory.h"

#include <functional>
#include <utility>
#include <vector>

namespace korvet {

namespace {

using Request = std::function<void(INativePopups&)>;

std::vector<Request>& Waiting() {
    static std::vector<Request> waiting;
    return waiting;
}

NativeAction OrEmpty(NativeAction action) { return action ? std::move(action) : NativePopups::emptyCall; }

void Send(Request request) {
    if (INativePopups* service = NativePopups::Instance()) {
        request(*service);
        return;
    }
    Logger::LogWarning("native dialog requested before the NativePopups module ran; it is shown once the module is ready");
    Waiting().push_back(std::move(request));
}

}  // namespace

const NativeAction NativePopups::emptyCall = [] {};

void NativePopups::Notify(const std::string& title, const std::string& message, const std::string& button,
                          NativeAction onButton) {
    // The request may run long after the caller has returned, so the strings are captured as
    // copies and not as references.
    Send([=, action = OrEmpty(std::move(onButton))](INativePopups& service) {
        service.Notify(title, message, button, action);
    });
}

void NativePopups::Notify(const std::string& title) { Notify(title, "", "OK", emptyCall); }

void NativePopups::Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                            NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) {
    Send([=, preferred = OrEmpty(std::move(onButtonPreferred)), two = OrEmpty(std::move(onButtonTwo))](
             INativePopups& service) { service.Question(title, message, buttonPreferred, preferred, buttonTwo, two); });
}

void NativePopups::InitializeModule() {
    // The slot must be filled before the loop, because each request dereferences Instance().
    // Swapping the list out leaves the shared one empty, so no request is replayed twice.
    SetInstance(NativePopupsFactory::CreateImplementation());
    std::vector<Request> waiting;
    waiting.swap(Waiting());
    for (Request& request : waiting) {
        request(*Instance());
    }
}

void NativePopups::ResetForTests() {
    ServiceLocator<INativePopups>::ResetForTests();
    Waiting().clear();
}

}  // namespace korvet
