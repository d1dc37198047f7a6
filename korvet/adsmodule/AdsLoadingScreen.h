#pragma once

// The template of the fast-rewarded loading screen: a dim panel over the game that takes the
// pointer, the text "Loading advert" and a turning spinner.

namespace korvet {

class AdsLoadingScreen {
public:
    static constexpr const char* TemplateName = "FastRewardedLoadingScreen";
    static constexpr int SortingOrder = 31000;   // over the game, under the adverts themselves
    static void RegisterTemplate();
};

} // namespace korvet
