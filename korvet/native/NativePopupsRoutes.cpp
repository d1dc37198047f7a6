/*
 * Turns dialog requests into what each route can display. The Android and iOS classes build a
 * NativeAlert and hand it to NativeAlertPlugin, the editor class passes labels and actions to
 * EditorUiDialog, and the dummy drops everything. The phone routes do not use the result of
 * Present: without a presenter the alert is logged and its actions are dropped with it.
 */
#include "korvet/native/NativePopupsRoutes.h"

#include "korvet/debugmenu/EditorUiDialog.h"
#include "korvet/native/NativeAlert.h"

#include <utility>

namespace korvet {

namespace {

// Gives the iOS route an action that can be called without a test, since calling an empty
// std::function throws std::bad_function_call.
NativeAction OrNoOp(NativeAction action) {
    return action ? std::move(action) : NativeAction([] {});
}

}  // namespace

// ---- Android ------------------------------------------------------------------------------------

void NativePopupsAndroid::Notify(const std::string& title, const std::string& message, const std::string& button,
                                 NativeAction onButton) {
    NativeAlert alert;
    alert.style = NativeAlert::Style::AndroidLight;
    alert.title = title;
    alert.message = message;
    // The action may still be empty here, which NativeAlert::Button allows, so a presenter has to
    // test it before calling.
    alert.buttons.push_back({button, std::move(onButton), NativeAlert::Role::Positive, false});
    NativeAlertPlugin::Present(alert);
}

void NativePopupsAndroid::Question(const std::string& title, const std::string& message,
                                   const std::string& buttonPreferred, NativeAction onButtonPreferred,
                                   const std::string& buttonTwo, NativeAction onButtonTwo) {
    NativeAlert alert;
    alert.style = NativeAlert::Style::AndroidLight;
    alert.title = title;
    alert.message = message;
    // The roles tell the two buttons apart on this route and the preferred flag stays false. With
    // "Yes" preferred and "No" second, the list is Yes (Positive), No (Negative).
    alert.buttons.push_back({buttonPreferred, std::move(onButtonPreferred), NativeAlert::Role::Positive, false});
    alert.buttons.push_back({buttonTwo, std::move(onButtonTwo), NativeAlert::Role::Negative, false});
    NativeAlertPlugin::Present(alert);
}

// ---- iOS ----------------------------------------------------------------------------------------

void NativePopupsIos::Notify(const std::string& title, const std::string& message, const std::string& button,
                             NativeAction onButton) {
    NativeAlert alert;
    alert.style = NativeAlert::Style::IosAlert;
    alert.title = title;
    alert.message = message;
    alert.buttons.push_back({button, OrNoOp(std::move(onButton)), NativeAlert::Role::Default, false});
    NativeAlertPlugin::Present(alert);
}

void NativePopupsIos::Question(const std::string& title, const std::string& message,
                               const std::string& buttonPreferred, NativeAction onButtonPreferred,
                               const std::string& buttonTwo, NativeAction onButtonTwo) {
    NativeAlert alert;
    alert.style = NativeAlert::Style::IosAlert;
    alert.title = title;
    alert.message = message;
    // The reverse of the Android order: with "Yes" preferred and "No" second, the list is No, Yes.
    // Both roles are Default, so only the flag on the last button marks the preferred one.
    alert.buttons.push_back({buttonTwo, OrNoOp(std::move(onButtonTwo)), NativeAlert::Role::Default, false});
    alert.buttons.push_back({buttonPreferred, OrNoOp(std::move(onButtonPreferred)), NativeAlert::Role::Default, true});
    NativeAlertPlugin::Present(alert);
}

// ---- Editor and desktop -------------------------------------------------------------------------

void NativePopupsEditor::Notify(const std::string& title, const std::string& message, const std::string& button,
                                NativeAction onButton) {
    EditorUiDialog::Alert(title, message, {button}, {std::move(onButton)});
}

void NativePopupsEditor::Question(const std::string& title, const std::string& message,
                                  const std::string& buttonPreferred, NativeAction onButtonPreferred,
                                  const std::string& buttonTwo, NativeAction onButtonTwo) {
    // Each action sits at the same index as its label, so the two lists must be reordered
    // together. Empty actions are passed on unchanged.
    EditorUiDialog::Alert(title, message, {buttonPreferred, buttonTwo},
                          {std::move(onButtonPreferred), std::move(onButtonTwo)});
}

// ---- Dummy --------------------------------------------------------------------------------------

void NativePopupsDummy::Notify(const std::string&, const std::string&, const std::string&, NativeAction) {}

// Neither action is kept, so a flow that continues only from a button press does not continue on
// this route.
void NativePopupsDummy::Question(const std::string&, const std::string&, const std::string&, NativeAction,
                                 const std::string&, NativeAction) {}

}  // namespace korvet
