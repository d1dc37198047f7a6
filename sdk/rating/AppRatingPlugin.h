#pragma once

// Stand-in of the studio's Android rating dialog "com.korvet.AppRating": a dialog with five stars
// and three buttons, drawn by the engine. Each press is answered as {button id, stars} on the
// stand-ins' callback thread, as the plugin answers from its own thread: a star press with the
// stars id, a button with that button's id and the stars chosen. Calls and answers go to the
// "rating" outbox. ShowRatingDialog and CloseRatingDialog are called on the main thread.

#include <functional>
#include <string>

namespace sdk {

class AppRatingPlugin {
public:
    static constexpr const char* JavaClassName = "com.korvet.AppRating";
    static constexpr const char* DialogName = "Rating Dialog";

    using Answer = std::function<void(const std::string& buttonId, int stars)>;

    // The nine arguments of the plugin's "ShowRatingDialog", in their order.
    struct DialogArguments {
        std::string title, message;
        std::string rateNowId, rateNowCaption;
        std::string noThanksId, noThanksCaption;
        std::string laterId, laterCaption;
        std::string starsId;
    };
    static void ShowRatingDialog(const DialogArguments& arguments, Answer answer);
    static void CloseRatingDialog();
    // The iOS system's in-app review request (the native-services plugin); shows nothing here.
    static void RequestStoreReview();

    // Tests: an answer as the plugin would send it, on the callback thread.
    static void SendAnswerForTests(const std::string& buttonId, int stars);
    static int ShowCount();
    static void ResetForTests();
};

} // namespace sdk
