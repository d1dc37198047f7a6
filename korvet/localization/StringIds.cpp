/*
 * Translates between string ids and their names in both directions. One array is the source for
 * both: a name's position is the integer value of its id. ToString indexes the array directly,
 * while StringIdFromName searches a map built from it on first use. The table loader relies on the
 * second direction to file a text under its id as well as its key.
 */
#include "korvet/localization/StringIds.h"

#include <string>
#include <unordered_map>

namespace korvet {

namespace {
// The order must match the numbering of StringIds: "decline" belongs to value 0, "misc_ok" to 1. A
// name inserted in the middle without the same change in the enum would shift every later id to a
// wrong text. Too many names do not compile, but too few leave null pointers at the end, which the
// map below cannot turn into a string_view. The spelling is the key looked for in the string
// tables, so a change here has to be made there too.
constexpr const char* Names[StringIdsCount] = {
    "decline", "misc_ok", "misc_error", "ln_title", "ln_message", "ln_title2",
    "ln_message2", "feedback_email_body", "feedback_email_details", "rating_rate", "rating_touch_to_rate", "rating_feedback",
    "rating_feedback_text", "rating_stars", "rating_error", "rating_send_error", "rating_OK", "rating_title",
    "rating_text", "rating_rate_now", "rating_later", "rating_cancel", "rewarded_canceled", "play_now",
    "accept", "CPMoreGames", "CPInstall", "CPPlay", "GdprFirstThingsFirst", "GdprTermsAnnouncement",
    "GdprButtonDescription", "GdprAccept", "GdprConsentAndPrivacy", "GdprWithdrawConsent", "GdprWithdrawConsentTitle", "GdprWithdrawConsentQuestion",
    "GdprRevoke", "GdprPrivacyAndPolicy", "GdprUserAgreement", "Accept", "Activate", "Background",
    "Best", "BestScores", "Bot", "Cancel", "Card", "CardBack",
    "CardFront", "Clear", "ClearStatistics", "Close", "ConsentAndPrivacy", "ContactUs",
    "Continue", "ContinueGameQuestion", "DontShowAgain", "EmailError", "ExitGame", "ExitGameQuestion",
    "ExtraPoints", "Fail", "FailOpenEmailComposer", "Features", "Finish", "GamesPlayed",
    "GameStyle", "GamesWon", "Hello", "Her", "Him", "HimHer",
    "Hint", "Hints", "Information", "Joker", "Moves", "New",
    "NewBest", "NewGame", "NewGameQuestion", "NewGameTitle", "NewRecord", "Next",
    "No", "NoAds", "Player", "Player1", "Player2", "Player2Turn",
    "PlayWithFriend", "Products", "QuitGame", "QuitGameQuestion", "Record", "ReplayGame",
    "ReplayThisGame", "ResetStatistics", "RestartGame", "RestartGameQuestion", "RewardFailMessage", "Rules",
    "Score", "ScoringAndRules", "Settings", "Share", "Skip", "Sound",
    "Start", "StartNew", "StartNewGame", "StartPlayingNow", "Statistics", "StopGameQuestion",
    "SubTotal", "Success", "TellFriends", "Theme", "ThisGame", "Time",
    "Total", "TotalPoints", "Tutorial", "Undo", "Version", "Yes",
    "You", "YourTurn", "YouWin", "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday", "Sunday", "January", "February",
    "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December", "PopupGoogleSignInTitle", "PopupGoogleSignInText",
    "NotificationTitle", "NotificationMessages0", "NotificationMessages1", "NotificationMessages2", "NotificationMessages3", "NotificationMessages4",
    "NotificationMessages5", "NotificationMessages6", "NotificationMessages7", "ActiveWinningDeal", "Autocomplete", "AverageTime",
    "ChallengeDeal", "CurrentWinningStreak", "Draw1Card", "Draw3", "Draw3Cards", "FastestTime",
    "FewestMoves", "HighStandardScore", "HighVegasScore", "HintMagic", "HintNotAvailable", "LeftHanded",
    "LongestWinningStreak", "Magic", "MagicNotAvailable", "MostMoves", "NoMoreMoves", "SlowestTime",
    "StatisticsScoring", "TimeMoves", "TurnOnMagicHint", "UseMagic", "VegasCumulative", "VegasDescription",
    "VegasScore", "WinningDeal", "WinsWithoutMagic", "WinsWithoutUndo", "ShareMessage", "RulesDescription",
    "DcBlockedGameAbandon", "DcBlockedGameRestart", "DcEndGameContinue", "DcEndGameHeader", "DcEndGameShare", "DcHudBack",
    "DcHudDaily", "DcHudRestart", "DcInfoCards", "DcInfoDateHintNo", "DcInfoDateHintSolved", "DcInfoPercent",
    "DcInfoWidgetHint", "DcInvitationMessage", "DcInvitationNotNow", "DcInvitationPlay", "DcMainHeader", "DcMainStart",
    "DcMainStats", "DcMainTrophy", "DcNotifQuitMessage", "DcNotifRestartMessage", "DcResultHeader", "DcResultSolved",
    "DcStatsHeader", "DcStatsStars", "DcStatsTrophies", "DcTrophyHeader", "DcTutoDone", "DcTutoHeader",
    "DcTutoNext", "DcTutoPrev", "avatar", "nickname", "opponent", "you_loose",
    "draw", "multiplayer", "single_player", "multi_network_notice", "Multi_network_lost", "multi_edit_name",
    "multi_choose_avatar", "multi_forfeit_game",
};
} // namespace

const char* ToString(StringIds id)
{
    // An id cast from an out-of-range number gives an empty text instead of a read outside the
    // array.
    const int index = static_cast<int>(id);
    return index >= 0 && index < StringIdsCount ? Names[index] : "";
}

std::optional<StringIds> StringIdFromName(std::string_view name)
{
    // Built once, on the first call; the language makes this initialization thread-safe. The
    // string_view keys copy no characters, which works because the literals in Names live as long
    // as the program.
    static const std::unordered_map<std::string_view, StringIds> byName = [] {
        std::unordered_map<std::string_view, StringIds> map;
        for (int i = 0; i < StringIdsCount; ++i) map.emplace(Names[i], static_cast<StringIds>(i));
        return map;
    }();
    // The match is exact, including case: "accept" and "Accept" are two different ids, and
    // "ACCEPT" is none.
    auto it = byName.find(name);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

} // namespace korvet
