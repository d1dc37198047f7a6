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
    const engine::Vector3 scale = rect->LocalScale();
    return displayer->TryToShow({rect->SizeDelta().x * scale.x, rect->SizeDelta().y * scale.y});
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
    const float widthRatio = UIManager::ScreenToCanvasWidthRatio();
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
