#pragma once

// The ads module as the cross-promotion surfaces reach it: their bans go to the footer banner and
// the medium rectangle of the running module.

#include "korvet/crosspromo/CrossPromoServices.h"

namespace korvet {

class AdsCrossPromoBridge : public ICrossPromoAds {
public:
    void AddVisibilityBanOnAds(const AdVisibilityBan& ban) override;
    void RemoveVisibilityBanOnAds(const AdVisibilityBan& ban) override;
    bool AddFooterBan(const AdVisibilityBan& ban) override;
    bool RemoveFooterBan(const AdVisibilityBan& ban) override;
};

} // namespace korvet
