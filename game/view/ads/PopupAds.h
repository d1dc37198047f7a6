#pragma once

// What the game's popups do with the adverts: hold a ban on the footer banner while shown (lifted
// also when the popup is destroyed without its exit), offer the medium rectangle inside them and
// take it away when they close, and make the room it takes in their layout.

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

    // Margin around the advert in the room made for it, in the popup's units.
    static constexpr float roomMargin = 16.0f;

    // The popup's medium rectangle: in the room `MakeRoomForMrec` made when there is one, else at
    // the displayer's own place for the popup's size; true when one was shown.
    static bool OfferMrec(BasePopup& popup);
    // Through the popup's displayer when it has one, else directly when the module shows one.
    static void HideMrec(BasePopup& popup);
    // Whether the module holds a loaded medium rectangle (the confirmations' with-advert layout).
    static bool IsMrecAvailable();
    // The confirmations' sizing: scaled to the advert's width plus 5 %, the advert placed at
    // `bannerYLocalPosition` below the popup's centre, and the with-advert height when one is
    // loaded. True when the with-advert layout was chosen.
    static bool SizeConfirmation(BasePopup& popup, float bannerYLocalPosition, float heightWithBanner, float heightWithoutBanner);
    // When an advert is loaded, grows the popup by room for it, below its content or to its right,
    // whichever keeps the popup larger on the screen (below when equal); the content keeps its
    // place against the opposite edge and the popup is scaled down when it would no longer fit.
    // False (nothing changed) without an advert or when the screen has no room for one.
    static bool MakeRoomForMrec(BasePopup& popup);
};

} // namespace solitaire
