#pragma once

// The platform dialogs of the rating prompt and the factory that picks one, with the bridge to
// the studio's Android rating dialog.

#include "korvet/apprating/IAppRating.h"

#include <functional>
#include <memory>
#include <string>

namespace korvet {

// The answer of the Android rating dialog.
struct RatingDialogCloseInfo {
    std::string ButtonId;
    int Stars = 0;
};

// Static bridge to "com.korvet.AppRating". The dialog answers on its own thread; each answer is
// handed to the main thread and dispatched there by its button id (an unknown id is logged and
// ignored, a missing handler skipped).
class AndroidAppRating {
public:
    static constexpr const char* JavaClassName = "com.korvet.AppRating";
    static constexpr const char* ButtonRateNowId = "RateNow";
    static constexpr const char* ButtonNoThanksId = "NoThanks";
    static constexpr const char* ButtonLaterId = "Later";
    static constexpr const char* ButtonStarsId = "Stars";

    struct Handlers {
        std::function<void(int)> onStars;
        std::function<void(int)> onRate;
        std::function<void()> onNotThanks;
        std::function<void()> onLater;
    };
    static void ShowRatingDialog(const std::string& title, const std::string& message, const std::string& rateNowButton,
                                 const std::string& noThanksButton, const std::string& laterButton, Handlers handlers);
    static void CloseRatingDialog();
    static void Dispatch(const RatingDialogCloseInfo& info, const Handlers& handlers);   // main thread
};

// The studio's star dialog: high ratings open the store page, low ones lead to a feedback mail.
class AppRatingPopupAndroid : public IAppRatingPopup, public IAppRatingCustomPopup {
public:
    AppRatingPopupAndroid();
    ~AppRatingPopupAndroid() override;
    void ShowRatingPopup() override;
    int selectedStars = 0;

    void OnStarsChanged(int stars);
    void OnRateNow(int stars);
    void OpenFeedbackEmail();
    std::string FeedbackSubject() const;
    // This app's page in the store: the Android plugin on a device, else the configured address.
    static void OpenStore();
    static std::string StorePageUrl();

private:
    std::shared_ptr<AppRatingPopupAndroid*> self;   // read by answers that arrive after the popup went
};

// iOS: the system's review request; every prompt counts as "later".
class AppRatingPopupIos : public IAppRatingPopup, public IAppRatingCustomPopup {
public:
    void ShowRatingPopup() override;
};

class AppRatingPopupEditor : public IAppRatingPopup {
public:
    void ShowRatingPopup() override;
};

class AppRatingPopupDummy : public IAppRatingPopup {
public:
    void ShowRatingPopup() override {}
};

class AppRatingPopupFactory {
public:
    // Editor, then Android (also the desktop, over the dialog's stand-in), then iOS, else none.
    static std::unique_ptr<IAppRatingPopup> CreateImplementation();
};

} // namespace korvet
