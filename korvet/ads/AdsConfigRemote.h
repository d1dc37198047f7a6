#pragma once

// The remote part of the ads configuration: the record "AdsConfig" of the remote configuration,
// with the interstitial pacing (usage minimums, spacing, one probability per pacing point) and a
// map of named numbers (event-count targets, and the blocked-game probability). Members missing
// from the record keep the defaults below.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

namespace korvet {

// The pacing points at which the game may offer an interstitial.
enum class InterstitialShowEvent : int {
    NewGame = 0,
    EndGameBeforeResults = 1,
    EndGameAfterResults = 2,
    EndRoundBeforeResults = 3,
    EndRoundAfterResults = 4,
    CloseMenu = 5,
    BackFromBackground = 6,
    BackToMainMenu = 7,
};

struct AdsConfigRemote {
    static constexpr float DEFAULT_INTERSTITIAL_PROBABILITY = 0.8f;

    int MinDaysSinceInstall = 0;
    int MinGamesStartedSinceInstall = 0;
    int MinAppLaunchesSinceInstall = 0;
    float MinSecondsBetweenInterstitials = 10.0f;
    float NewGameInterstitialProbability = DEFAULT_INTERSTITIAL_PROBABILITY;
    float EndGameBeforeResultsInterstitialProbability = DEFAULT_INTERSTITIAL_PROBABILITY;
    float EndGameAfterResultsInterstitialProbability = 0.0f;
    float EndRoundBeforeResultsInterstitialProbability = 0.0f;
    float EndRoundAfterResultsInterstitialProbability = 0.0f;
    float CloseMenuInterstitialProbability = 0.0f;
    float BackToMainMenuInterstitialProbability = 0.0f;
    float BackFromBackgroundInterstitialProbability = 0.0f;
    // Per event name the occurrence count at which an interstitial may pass; also the blocked-game
    // probability under "BlockedGameContinueInterstitialProbability". Numbers, so 0.5 reads as 0.5.
    std::map<std::string, double> InterstitialEvents;

    // The probability of that pacing point; 0 for a value outside the enumeration.
    float GetInterstitialProbability(InterstitialShowEvent showEvent) const;
};

void to_json(nlohmann::json& json, const AdsConfigRemote& record);
// Throws nlohmann's errors on a member of the wrong kind.
void from_json(const nlohmann::json& json, AdsConfigRemote& record);

} // namespace korvet
