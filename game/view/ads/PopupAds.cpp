#include "game/view/ads/PopupAds.h"

#include "game/view/popups/BasePopup.h"
#include "game/view/ui/UIManager.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/MediumBannerDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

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
    // The displayer turns the size back into pixels by the game canvas's ratios; the popup's own
    // canvas may scale differently, so its size on screen goes in by those same ratios.
    const auto& ratios = korvet::MediumBannerDisplayer::CanvasRatios();
    const engine::Vector2 r = ratios ? ratios() : engine::Vector2{1.0f, 1.0f};
    const engine::Rect onScreen = rect->ScreenBounds();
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

void PopupAds::SizeConfirmation(BasePopup& popup, float bannerYLocalPosition, float heightWithBanner, float heightWithoutBanner)
{
    engine::RectTransform* rect = RectOf(popup);
    if (!rect) return;
    const bool withBanner = IsMrecAvailable();

    const engine::Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, withBanner ? heightWithBanner : heightWithoutBanner});
    if (!withBanner) return;
    // The content keeps its place under the title; the advert takes the room below it.
    const float lift = (heightWithBanner - heightWithoutBanner) / 2.0f;
    for (engine::Transform* child : rect->Children()) {
        auto* part = dynamic_cast<engine::RectTransform*>(child);
        if (!part || child->GetGameObject().GetName() == "Title") continue;
        part->SetAnchoredPosition(part->AnchoredPosition() + engine::Vector2{0.0f, lift});
    }
    const float widthRatio = UnitsPerPixel(*rect);
    const float target = korvet::MediumBannerDisplayer::MediumRectBannerScreenSize().x * 1.05f * widthRatio;
    if (target <= 0.0f || size.x <= 0.0f || target == size.x) return;
    const float k = target / size.x;
    rect->SetLocalScale({k, k, k});
    if (auto* displayer = popup.GetGameObject().GetComponent<korvet::MediumBannerDisplayer>()) {
        displayer->_mediumBannerPosition = korvet::MediumBannerPosition::CUSTOM;
        displayer->CustomBannerPosition = {0.0f, std::trunc(k * bannerYLocalPosition / widthRatio)};
    }
}

} // namespace solitaire
