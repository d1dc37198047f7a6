/*
 * Passes each ban on to the ads module or its footer, looked up anew on every call. Without a
 * module a general ban is dropped silently, while the footer calls return false to tell the caller
 * that nothing was applied.
 */
#include "korvet/adsmodule/AdsCrossPromoBridge.h"

#include "korvet/adsmodule/Ads.h"

namespace korvet {

void AdsCrossPromoBridge::AddVisibilityBanOnAds(const AdVisibilityBan& ban)
{
    if (Ads* ads = Ads::UnsafeInstance()) ads->AddVisibilityBanOnAds(ban);
}

void AdsCrossPromoBridge::RemoveVisibilityBanOnAds(const AdVisibilityBan& ban)
{
    if (Ads* ads = Ads::UnsafeInstance()) ads->RemoveVisibilityBanOnAds(ban);
}

bool AdsCrossPromoBridge::AddFooterBan(const AdVisibilityBan& ban)
{
    // Footer() would create the module on first use, so the instance is tested first.
    FooterAd* footer = Ads::UnsafeInstance() ? Ads::Footer() : nullptr;
    if (!footer) return false;
    footer->AddVisibilityBan(ban);
    return true;
}

bool AdsCrossPromoBridge::RemoveFooterBan(const AdVisibilityBan& ban)
{
    FooterAd* footer = Ads::UnsafeInstance() ? Ads::Footer() : nullptr;
    if (!footer) return false;
    footer->RemoveVisibilityBan(ban);
    return true;
}

} // namespace korvet
