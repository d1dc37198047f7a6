/*
 * Shows the rating prompt in the form the platform offers and turns the player's answer into the
 * events Rated, NeverRemind and RemindMeLater. On the Android path an answer goes from the
 * plugin's callback to the main thread, through Dispatch to a handler, and on to the popup if that
 * still exists. OnRateNow then chooses by the number of stars between asking again, a feedback
 * mail and the store page.
 */
#include "korvet/apprating/AppRatingPopups.h"

#include "engine/core/Application.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/utilities/StringHelper.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/apprating/AppRatingModule.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/debugmenu/EditorUiDialog.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativeAndroid.h"
#include "korvet/native/NativePopups.h"
#include "sdk/rating/AppRatingPlugin.h"

namespace korvet {

// ---- Bridge ----------------------------------------------------------------------------------------

void AndroidAppRating::ShowRatingDialog(const std::string& title, const std::string& message, const std::string& rateNowButton,
                                        const std::string& noThanksButton, const std::string& laterButton, Handlers handlers)
{
    // Filled by position: each button id stands before its caption, and the star id comes last
    // without one. Dispatch compares the answers with these same ids, so both must use the shared
    // constants.
    sdk::AppRatingPlugin::DialogArguments arguments{title, message, ButtonRateNowId, rateNowButton, ButtonNoThanksId,
                                                    noThanksButton, ButtonLaterId, laterButton, ButtonStarsId};
    // Shared, because one dialog can answer more than once, with a star change and then a button,
    // and tasks waiting for the main thread still need the handlers.
    auto shared = std::make_shared<Handlers>(std::move(handlers));
    // The plugin answers on its own thread; the handlers write the record and open dialogs.
    sdk::AppRatingPlugin::ShowRatingDialog(arguments, [shared](const std::string& buttonId, int stars) {
        // The answer is copied into the task, since the buttonId reference may no longer be valid
        // when the main thread gets to it.
        ThreadManager::RunOnMainThread(std::function<void()>([shared, info = RatingDialogCloseInfo{buttonId, stars}] {
            Dispatch(info, *shared);
        }));
    });
}

void AndroidAppRating::CloseRatingDialog() { sdk::AppRatingPlugin::CloseRatingDialog(); }

void AndroidAppRating::Dispatch(const RatingDialogCloseInfo& info, const Handlers& handlers)
{
    if (info.ButtonId == ButtonStarsId) {
        if (handlers.onStars) handlers.onStars(info.Stars);
    } else if (info.ButtonId == ButtonRateNowId) {
        if (handlers.onRate) handlers.onRate(info.Stars);
    } else if (info.ButtonId == ButtonNoThanksId) {
        if (handlers.onNotThanks) handlers.onNotThanks();
    } else if (info.ButtonId == ButtonLaterId) {
        if (handlers.onLater) handlers.onLater();
    } else {
        Logger::LogError("Unknown button has been pressed: " + info.ButtonId);
    }
}

// ---- Android dialog --------------------------------------------------------------------------------

AppRatingPopupAndroid::AppRatingPopupAndroid() : self(std::make_shared<AppRatingPopupAndroid*>(this)) {}

// Clears the cell for a callback that has it locked at this moment; once self is released, the
// other callbacks find their weak pointer expired.
AppRatingPopupAndroid::~AppRatingPopupAndroid() { *self = nullptr; }

void AppRatingPopupAndroid::ShowRatingPopup()
{
    std::weak_ptr<AppRatingPopupAndroid*> weak = self;
    // Wraps an action so that it runs only while the popup lives. The open argument list lets one
    // wrapper serve the handlers that take stars and those that take nothing.
    auto with = [weak](auto action) {
        return [weak, action](auto... arguments) {
            if (auto alive = weak.lock(); alive && *alive) action(**alive, arguments...);
        };
    };
    AndroidAppRating::Handlers handlers;
    handlers.onStars = with([](AppRatingPopupAndroid& popup, int stars) { popup.OnStarsChanged(stars); });
    handlers.onRate = with([](AppRatingPopupAndroid& popup, int stars) { popup.OnRateNow(stars); });
    handlers.onNotThanks = with([](AppRatingPopupAndroid& popup) { popup.NeverRemind.Invoke(); });
    handlers.onLater = with([](AppRatingPopupAndroid& popup) { popup.RemindMeLater.Invoke(); });
    AndroidAppRating::ShowRatingDialog("Enjoying " + engine::Application::ProductName() + "?",
                                       "Select 5 stars and touch 'Rate It Now'\nHelp us improve it. Thank you!", "RATE IT NOW",
                                       "NO, THANKS", "LATER", std::move(handlers));
}

// Kept for FeedbackSubject, which runs later and gets no star count of its own.
void AppRatingPopupAndroid::OnStarsChanged(int stars) { selectedStars = stars; }

void AppRatingPopupAndroid::OnRateNow(int stars)
{
    std::weak_ptr<AppRatingPopupAndroid*> weak = self;
    // Without a star no event is raised, so the record stays unchanged, and the dialog opens again
    // once the notice is answered.
    if (stars == 0) {
        NativePopups::Notify("", "Please touch the star to rate", "OK", [weak] {
            if (auto alive = weak.lock(); alive && *alive) (*alive)->ShowRatingPopup();
        });
        return;
    }
    // Raised before the branch, so that the answer is recorded whichever way follows: 3 stars lead
    // to the notice and the mail, 4 or 5 straight to the store.
    Rated.Invoke();
    if (stars < 4) {
        NativePopups::Notify("", "Please help us improve the game! What do you think we could do better?", "OK", [weak] {
            if (auto alive = weak.lock(); alive && *alive) (*alive)->OpenFeedbackEmail();
        });
        return;
    }
    OpenStore();
}

std::string AppRatingPopupAndroid::FeedbackSubject() const
{
    // The platform named is the one the game runs on, so mail from the desktop says so.
    std::string subject = "Feedback {appName} " + Native::PlatformName() + " v{appVersion} ({starsSelected} stars)";
    // For a product "Foo", version 1.2 and 3 selected stars the result is "Feedback Foo", the
    // platform name, then "v1.2 (3 stars)". The version comes from the module, so a version set
    // for tests shows up here too.
    subject = StringHelper::ReplaceIgnoreCase(subject, "{appName}", engine::Application::ProductName());
    subject = StringHelper::ReplaceIgnoreCase(subject, "{appVersion}", AppRatingModule::AppVersionText());
    subject = StringHelper::ReplaceIgnoreCase(subject, "{starsSelected}", std::to_string(selectedStars));
    return subject;
}

void AppRatingPopupAndroid::OpenFeedbackEmail()
{
    if (!Native::OpenNativeEmailComposer(FeedbackSubject(), Native::GetEmailBody()))
        Logger::LogWarning("AppRating: the feedback mail could not be opened");
}

std::string AppRatingPopupAndroid::StorePageUrl()
{
    const AppDeclination* configuration = AppDeclinationManager::CurrentDeclination();
    const std::string id = configuration ? configuration->BundleId : std::string();
    return StorePage::Url(id, id);
}

void AppRatingPopupAndroid::OpenStore()
{
    if (Native::IsRunOnAndroid()) {
        NativeAndroid::OpenStore();
        return;
    }
    if (!UrlOpener::Open(StorePageUrl())) Logger::LogWarning("AppRating: the store page could not be opened");
}

// ---- Other platforms -------------------------------------------------------------------------------

void AppRatingPopupIos::ShowRatingPopup()
{
    sdk::AppRatingPlugin::RequestStoreReview();
    // Gives the module a reminder date, which starts its cooldown of one day. Without it the next
    // counted event could request a review again.
    RemindMeLater.Invoke();
}

void AppRatingPopupEditor::ShowRatingPopup()
{
    // Raises no answer, so the record stays as it is and the alert can return with the next
    // counted event.
    EditorUiDialog::Alert("AppRatingPopupEditor", "ShowRatingPopup", {"OK"}, {});
}

std::unique_ptr<IAppRatingPopup> AppRatingPopupFactory::CreateImplementation()
{
    // Asked first, so that the editor gets its plain alert even where a later test would also
    // hold.
    if (Native::IsEditor()) return std::make_unique<AppRatingPopupEditor>();
    if (Native::IsRunOnAndroid() || Native::IsDesktop()) return std::make_unique<AppRatingPopupAndroid>();
    if (Native::IsRunOnIos()) return std::make_unique<AppRatingPopupIos>();
    return std::make_unique<AppRatingPopupDummy>();
}

} // namespace korvet
