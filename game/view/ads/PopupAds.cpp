#include "game/view/ads/PopupAds.h"

#include "game/view/popups/BasePopup.h"
#include "game/view/ui/UIManager.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/MediumBannerDisplayer.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace solitaire {

namespace {

korvet::Ads* Module() { return korvet::Ads::UnsafeInstance(); }

korvet::FooterAd* Footer() { return Module() ? korvet::Ads::Footer() : nullptr; }

engine::RectTransform* RectOf(BasePopup& popup) { return popup.GetGameObject().GetComponent<engine::RectTransform>(); }

// The popup's own canvas units per screen pixel, across its width at scale 1. The popups live on
// a canvas of their own, whose scale in portrait is not the HUD's that the screen manager's ratios
// measure; the game canvas's ratio stands in while the popup has no size on screen.
float UnitsPerPixel(const engine::RectTransform& rect)
{
    const float units = rect.Size().x * rect.LocalScale().x;
    const float pixels = rect.ScreenBounds().width;
    if (units > 0.0f && pixels > 0.0f) return units / pixels;
    return UIManager::ScreenToCanvasWidthRatio();
}

// Where in a popup the room for its advert was made: along its bottom or right edge, or (the
// confirmations) centred a distance below the popup's centre, in its units.
class MrecRoom : public engine::Component {
public:
    enum class Place { Below, Right, BelowCentre };
    Place place = Place::Below;
    float belowCentre = 0.0f;
};

// The popup grew by `growth` (its units); each child with a fixed anchor on that axis moves so
// that it keeps its place against the popup's centre, then by `shift`.
void KeepChildren(engine::RectTransform& popup, engine::Vector2 growth, engine::Vector2 shift)
{
    for (engine::Transform* child : popup.Children()) {
        auto* part = dynamic_cast<engine::RectTransform*>(child);
        if (!part) continue;
        engine::Vector2 position = part->AnchoredPosition();
        if (part->AnchorMin().x == part->AnchorMax().x) position.x += shift.x - (part->AnchorMin().x - 0.5f) * growth.x;
        if (part->AnchorMin().y == part->AnchorMax().y) position.y += shift.y - (part->AnchorMin().y - 0.5f) * growth.y;
        part->SetAnchoredPosition(position);
    }
}

// The screen pixels a popup may take: its area less the screen manager's margins.
engine::Vector2 RoomOnScreen()
{
    engine::Vector2 size{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    UIManager* ui = UIManager::Instance();
    if (auto* area = ui ? dynamic_cast<engine::RectTransform*>(ui->PopupCanvasTransform()) : nullptr) {
        const engine::Rect bounds = area->ScreenBounds();
        if (bounds.width > 0.0f && bounds.height > 0.0f) size = {bounds.width, bounds.height};
    }
    return size * (1.0f - 2.0f * UIManager::popupMargin);
}

} // namespace

void PopupAds::FooterBan::Hold()
{
    if (held) return;
    if (korvet::FooterAd* footer = Footer()) {
        footer->AddVisibilityBan(ban);
        held = true;
    }
}

void PopupAds::FooterBan::Lift()
{
    if (!held) return;
    held = false;
    if (korvet::FooterAd* footer = Footer()) footer->RemoveVisibilityBan(ban);
}

bool PopupAds::OfferMrec(BasePopup& popup)
{
    auto* displayer = popup.GetGameObject().GetComponent<korvet::MediumBannerDisplayer>();
    engine::RectTransform* rect = RectOf(popup);
    if (!displayer || !rect || !Module()) return false;
    const engine::Rect onScreen = rect->ScreenBounds();
    if (const MrecRoom* room = popup.GetGameObject().GetComponent<MrecRoom>()) {
        // Measured from where the popup lies now: a popup in an uneven safe area is not centred
        // on the screen. Centred across the room, the margin in from the popup's edge; the
        // displayer's custom place counts from a medium rectangle centred on the screen.
        const engine::Vector2 m = korvet::MediumBannerDisplayer::MediumRectBannerScreenSize();
        const float perUnit = rect->Size().x > 0.0f ? onScreen.width / rect->Size().x : 0.0f;
        const float margin = roomMargin * perUnit;
        const float top = static_cast<float>(engine::Screen::Height()) - onScreen.YMax();   // counted down
        const float middle = top + onScreen.height / 2.0f;
        engine::Vector2 centre{onScreen.Center().x, middle};
        switch (room->place) {
        case MrecRoom::Place::Below: centre.y = top + onScreen.height - margin - m.y / 2.0f; break;
        case MrecRoom::Place::Right: centre.x = onScreen.XMax() - margin - m.x / 2.0f; break;
        case MrecRoom::Place::BelowCentre: centre.y = middle + std::trunc(room->belowCentre * perUnit); break;
        }
        const engine::Vector2 screenCentre{static_cast<float>(engine::Screen::Width()) / 2.0f, static_cast<float>(engine::Screen::Height()) / 2.0f};
        displayer->_mediumBannerPosition = korvet::MediumBannerPosition::CUSTOM;
        displayer->CustomBannerPosition = {std::trunc(centre.x - screenCentre.x), std::trunc(centre.y - screenCentre.y)};
        return displayer->TryToShow({});
    }
    // The displayer turns the size back into pixels by the game canvas's ratios; the popup's own
    // canvas may scale differently, so its size on screen goes in by those same ratios.
    const auto& ratios = korvet::MediumBannerDisplayer::CanvasRatios();
    const engine::Vector2 r = ratios ? ratios() : engine::Vector2{1.0f, 1.0f};
    return displayer->TryToShow({onScreen.width * (r.x > 0.0f ? r.x : 1.0f), onScreen.height * (r.y > 0.0f ? r.y : 1.0f)});
}

void PopupAds::HideMrec(BasePopup& popup)
{
    if (!Module()) return;
    if (auto* displayer = popup.GetGameObject().GetComponent<korvet::MediumBannerDisplayer>()) {
        displayer->Hide();
        return;
    }
    if (korvet::MrecAd* mrec = korvet::Ads::Mrec()) mrec->Hide();
}

bool PopupAds::IsMrecAvailable()
{
    const korvet::MrecAd* mrec = Module() ? korvet::Ads::Mrec() : nullptr;
    return mrec && mrec->IsAvailable();
}

bool PopupAds::SizeConfirmation(BasePopup& popup, float bannerYLocalPosition, float heightWithBanner, float heightWithoutBanner)
{
    engine::RectTransform* rect = RectOf(popup);
    if (!rect) return false;
    const bool withBanner = IsMrecAvailable();

    const engine::Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, withBanner ? heightWithBanner : heightWithoutBanner});
    if (!withBanner) return false;
    // The content keeps its place under the title; the advert takes the room below it.
    const float growth = heightWithBanner - heightWithoutBanner;
    KeepChildren(*rect, {0.0f, growth}, {0.0f, growth / 2.0f});
    const float widthRatio = UnitsPerPixel(*rect);
    const float target = korvet::MediumBannerDisplayer::MediumRectBannerScreenSize().x * 1.05f * widthRatio;
    if (target <= 0.0f || size.x <= 0.0f || target == size.x) return true;
    const float k = target / size.x;
    rect->SetLocalScale({k, k, k});
    if (auto* displayer = popup.GetGameObject().GetComponent<korvet::MediumBannerDisplayer>()) {
        displayer->_mediumBannerPosition = korvet::MediumBannerPosition::CUSTOM;
        displayer->CustomBannerPosition = {0.0f, std::trunc(k * bannerYLocalPosition / widthRatio)};
        // The same place, taken again from the popup's own centre when the advert is shown.
        auto& room = popup.GetGameObject().AddComponent<MrecRoom>();
        room.place = MrecRoom::Place::BelowCentre;
        room.belowCentre = bannerYLocalPosition;
    }
    return true;
}

bool PopupAds::MakeRoomForMrec(BasePopup& popup)
{
    engine::RectTransform* rect = RectOf(popup);
    if (!rect || !IsMrecAvailable() || popup.GetGameObject().GetComponent<MrecRoom>()) return false;
    const engine::Vector2 size = rect->SizeDelta();
    const float scale = rect->LocalScale().x;
    const float perUnit = 1.0f / UnitsPerPixel(*rect);   // pixels per unit at scale 1
    const engine::Vector2 m = korvet::MediumBannerDisplayer::MediumRectBannerScreenSize();
    const engine::Vector2 room = RoomOnScreen();
    if (size.x <= 0.0f || size.y <= 0.0f || scale <= 0.0f || perUnit <= 0.0f) return false;
    // The largest scale (up to the present one) at which the content and the advert, which keeps
    // its size in pixels, fit the screen: the content's axis across the advert sums both, the
    // other takes the larger.
    const float g = 2.0f * roomMargin;
    auto fit = [&](bool below) {
        const float along = below ? size.y : size.x, across = below ? size.x : size.y;
        const float roomAlong = below ? room.y : room.x, roomAcross = below ? room.x : room.y;
        const float mAlong = below ? m.y : m.x, mAcross = below ? m.x : m.y;
        return std::min({scale, (roomAlong - mAlong) / ((along + g) * perUnit), roomAcross / (across * perUnit),
                         (roomAcross - mAcross) / (g * perUnit)});
    };
    const float kBelow = fit(true), kRight = fit(false);
    const bool below = kBelow >= kRight;
    const float k = below ? kBelow : kRight;
    if (k <= 0.0f) return false;
    const float px = k * perUnit;   // pixels per unit once scaled
    const engine::Vector2 grown = below ? engine::Vector2{std::max(size.x, m.x / px + g), size.y + m.y / px + g}
                                        : engine::Vector2{size.x + m.x / px + g, std::max(size.y, m.y / px + g)};
    const engine::Vector2 growth = grown - size;
    rect->SetSizeDelta(grown);
    rect->SetLocalScale({k, k, k});
    // The content keeps its place against the top edge when the room is below, against the left
    // edge when it is to the right (and its centre across).
    KeepChildren(*rect, growth, below ? engine::Vector2{0.0f, growth.y / 2.0f} : engine::Vector2{-growth.x / 2.0f, 0.0f});
    popup.GetGameObject().AddComponent<MrecRoom>().place = below ? MrecRoom::Place::Below : MrecRoom::Place::Right;
    return true;
}

} // namespace solitaire
