/*
 * Maps a pacing point to its probability and converts the remote record to and from JSON. One
 * macro list names the members, and both to_json and from_json expand it, so the two directions
 * use the same keys. Reading overlays the JSON on the record passed in, which lets a fresh record
 * keep its defaults where the JSON says nothing.
 */
#include "korvet/ads/AdsConfigRemote.h"

#include <nlohmann/json.hpp>

namespace korvet {

float AdsConfigRemote::GetInterstitialProbability(InterstitialShowEvent showEvent) const
{
    switch (showEvent) {
    case InterstitialShowEvent::NewGame: return NewGameInterstitialProbability;
    case InterstitialShowEvent::EndGameBeforeResults: return EndGameBeforeResultsInterstitialProbability;
    case InterstitialShowEvent::EndGameAfterResults: return EndGameAfterResultsInterstitialProbability;
    case InterstitialShowEvent::EndRoundBeforeResults: return EndRoundBeforeResultsInterstitialProbability;
    case InterstitialShowEvent::EndRoundAfterResults: return EndRoundAfterResultsInterstitialProbability;
    case InterstitialShowEvent::CloseMenu: return CloseMenuInterstitialProbability;
    case InterstitialShowEvent::BackFromBackground: return BackFromBackgroundInterstitialProbability;
    case InterstitialShowEvent::BackToMainMenu: return BackToMainMenuInterstitialProbability;
    }
    // No default case above: an integer cast to the enum from outside 0 to 7 falls through to here
    // and gets probability 0.
    return 0.0f;
}

// A member missing from this list is neither written nor read. The member's name is also its JSON
// key, so renaming one changes the record's format.
#define KV_ADS_REMOTE_MEMBERS(X)                                                                                   \
    X(MinDaysSinceInstall) X(MinGamesStartedSinceInstall) X(MinAppLaunchesSinceInstall)                         \
    X(MinSecondsBetweenInterstitials) X(NewGameInterstitialProbability)                                          \
    X(EndGameBeforeResultsInterstitialProbability) X(EndGameAfterResultsInterstitialProbability)                 \
    X(EndRoundBeforeResultsInterstitialProbability) X(EndRoundAfterResultsInterstitialProbability)               \
    X(CloseMenuInterstitialProbability) X(BackToMainMenuInterstitialProbability)                                 \
    X(BackFromBackgroundInterstitialProbability) X(InterstitialEvents)

void to_json(nlohmann::json& json, const AdsConfigRemote& record)
{
    // Starting from an empty object drops whatever json held; indexing an array or a number by key
    // would throw.
    json = nlohmann::json::object();
#define KV_WRITE(name) json[#name] = record.name;
    KV_ADS_REMOTE_MEMBERS(KV_WRITE)
#undef KV_WRITE
}

void from_json(const nlohmann::json& json, AdsConfigRemote& record)
{
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "AdsConfig is not a JSON object", &json);
// An absent or null key leaves the member as it was. A wrong kind throws midway, and members
// earlier in the list then keep their new values. Numbers convert: 2.7 read into an int member
// gives 2.
#define KV_READ(name)                                                                                              \
    if (auto it = json.find(#name); it != json.end() && !it->is_null()) it->get_to(record.name);
    KV_ADS_REMOTE_MEMBERS(KV_READ)
#undef KV_READ
}

} // namespace korvet
