/*
 * Holds one process-wide presenter and passes each alert to it directly, within the call; while
 * the presenter is empty, Present logs the alert's title and returns false.
 */
#include "korvet/native/NativeAlert.h"

#include "korvet/core/logging/Logger.h"

namespace korvet {

namespace {

NativeAlertPlugin::Presenter& Slot() {
    static NativeAlertPlugin::Presenter presenter;
    return presenter;
}

}  // namespace

void NativeAlertPlugin::SetPresenter(Presenter presenter) { Slot() = std::move(presenter); }

bool NativeAlertPlugin::Present(const NativeAlert& alert) {
    if (!Slot()) {
        Logger::LogWarning("no native alert facility on this platform; \"" + alert.title + "\" is not shown");
        return false;
    }
    Slot()(alert);
    return true;
}

}  // namespace korvet
