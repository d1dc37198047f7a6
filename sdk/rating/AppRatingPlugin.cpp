/*
 * Shows a rating dialog with stars and three buttons and reports each press to the caller's
 * callback. The panel's handlers run through Deliver, which writes the answer to the outbox and
 * posts the callback to the callback thread. The callback of the last dialog is also kept in the
 * state, so that tests can send answers without a press.
 */
#include "sdk/rating/AppRatingPlugin.h"

#include "sdk/common/CallbackThread.h"
#include "sdk/common/OutboxLog.h"
#include "sdk/dialogs/DialogPanel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace sdk {

namespace {

constexpr const char* Service = "rating";

struct State {
    std::shared_ptr<AppRatingPlugin::Answer> answer;   // of the dialog shown last
    int shows = 0;
};

State& S()
{
    static State state;
    return state;
}

// The shared pointer is copied into the posted task, so the callback outlives a newer dialog or a
// reset. Without a callback the answer is only recorded.
void Deliver(const std::shared_ptr<AppRatingPlugin::Answer>& answer, const std::string& buttonId, int stars)
{
    OutboxLog::Write(Service, "answer", {{"buttonId", buttonId}, {"stars", stars}});
    if (!answer || !*answer) return;
    CallbackThread::Shared().Post([answer, buttonId, stars] { (*answer)(buttonId, stars); });
}

} // namespace

void AppRatingPlugin::ShowRatingDialog(const DialogArguments& arguments, Answer answer)
{
    OutboxLog::Write(Service, "ShowRatingDialog",
                     {{"class", JavaClassName}, {"title", arguments.title}, {"message", arguments.message},
                      {"buttons", {arguments.rateNowCaption, arguments.noThanksCaption, arguments.laterCaption}}});
    // The panel is found by its fixed name, so an earlier one is closed before another opens under
    // that name.
    CloseRatingDialog();
    ++S().shows;
    auto shared = std::make_shared<Answer>(std::move(answer));
    // Shared by both handlers: the star handler writes it and the button handler reads it.
    // Pressing star 4 and then the first button answers (starsId, 4) and (rateNowId, 4); without a
    // star the button carries 0.
    auto stars = std::make_shared<int>(0);
    S().answer = shared;
    DialogSpec spec{DialogName, arguments.title, arguments.message, 5,
                    {arguments.rateNowCaption, arguments.noThanksCaption, arguments.laterCaption}};
    // Must keep the order of the captions in the spec, because the button's index picks the id.
    const std::vector<std::string> ids{arguments.rateNowId, arguments.noThanksId, arguments.laterId};
    DialogPanel::Open(
        spec, [shared, stars, ids](int button) { Deliver(shared, ids.at(button), *stars); },
        [shared, stars, starsId = arguments.starsId](int chosen) {
            *stars = chosen;
            Deliver(shared, starsId, chosen);
        });
}

void AppRatingPlugin::CloseRatingDialog()
{
    if (DialogPanel* panel = DialogPanel::Find(DialogName)) panel->Close();
}

void AppRatingPlugin::RequestStoreReview() { OutboxLog::Write(Service, "RequestStoreReview", nlohmann::json::object()); }

void AppRatingPlugin::SendAnswerForTests(const std::string& buttonId, int stars) { Deliver(S().answer, buttonId, stars); }

int AppRatingPlugin::ShowCount() { return S().shows; }

void AppRatingPlugin::ResetForTests()
{
    // Waits up to two seconds for posted answers, so that they do not arrive in the next test.
    CallbackThread::Shared().WaitIdle(std::chrono::milliseconds(2000));
    S() = State();
}

} // namespace sdk
