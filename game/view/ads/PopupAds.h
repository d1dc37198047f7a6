#pragma once

// What the game's popups do with the adverts: hold a ban on the footer banner while shown (lifted
// also when the popup is destroyed without its exit), offer the medium rectangle beside them and
// take it away when they close, and the confirmations' layout with room for the advert.

#include "korvet/adsmodule/AdVisibilityBan.h"

namespace engine {
class GameObject;
}

namespace solitaire {

class BasePopup;

class PopupAds {
public:
    // A footer ban held from Appear to Disappear (or destruction); each call acts once.
    class FooterBan {
    public:
        explicit FooterBan(const char* reason) : ban(reason) {}
        void Hold();
        void Lift();

    private:
        korvet::AdVisibilityBan ban;
        bool held = false;
    };

    // The popup's medium rectangle for its own size (canvas units); true when one was shown.
    static bool OfferMrec(BasePopup& popup);
    // Through the popup's displayer when it has one, else directly when the module shows one.
    static void HideMrec(BasePopup& popup);
    // Whether the module holds a loaded medium rectangle (the confirmations' with-advert layout).
    static bool IsMrecAvailable();
    // The confirmations' sizing: scaled to the advert's width plus 5 %, the advert placed at
    // `bannerYLocalPosition` below the popup's centre, and the with-advert height when one is loaded.
    static void SizeConfirmation(BasePopup& popup, float bannerYLocalPosition, float heightWithBanner, float heightWithoutBanner);
};

} // namespace solitaire
