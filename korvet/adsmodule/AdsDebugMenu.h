#pragma once

// The testers' "Ads" page: buttons that show and hide each placement, move a test medium
// rectangle and open the ads SDK's mediation test suite, and live texts with the mediation state,
// the statistics, the pacing probabilities, the event hub's ad counters, the unit ids and the bans.
// Every button looks the wrapper up when pressed, so it acts on the wrappers of the moment (a
// rebuild makes new ones).

#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>

namespace korvet {

class TextControl;

class AdsDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Ads"; }

    // The page's texts, as shown.
    static std::string InfoText();
    static std::string StatsText();
    static std::string ConfigsText();
    static std::string EventsText();
    static std::string UnitIdsText();
    static std::string BansText();

    // The button actions (public for the tests).
    void ShowFooter();
    void HideFooter();
    void RemoveFooterBans();
    bool ShowMrecAtCustomPosition();
    void HideMrec();
    void RemoveMrecBans();
    bool ShowRewarded();
    bool ShowInterstitial();
    bool ShowMrecInTheMiddle();
    void Move(int dx, int dy);
    // Cleans up the mediation and puts the SDK's test mediation in its place (no new wrappers).
    void RecreateWithTestMediation();

    int _x = 0, _y = 0;   // the test medium rectangle's place, pixels from the bottom left

protected:
    void BuildPage() override;
    void OnDisable() override;
};

void RegisterAdsDebugPage();

} // namespace korvet
