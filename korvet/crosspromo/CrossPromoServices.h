#pragma once

// What the cross-promotion surfaces need of two neighbours, behind narrow interfaces with a
// service slot each: the analytics facade's cross-promotion operations and the ads module's
// visibility bans. CrossPromo::InstallModuleBindings installs the ads module's bans (its
// AdsCrossPromoBridge); until the program installs the real ones, recording stand-ins answer:
// the analytics one writes the events to the analytics outbox and opens the store page of a
// clicked app; the ads one keeps the set of bans held.

#include "korvet/adsmodule/AdVisibilityBan.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/crosspromo/CrossPromoTypes.h"

#include <string>
#include <vector>

namespace korvet {

class ICrossPromoAnalytics {
public:
    virtual ~ICrossPromoAnalytics() = default;
    virtual void CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media) = 0;
    virtual void CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media,
                                             bool openStore) = 0;
    virtual void CrossPromotionStoreImpression(const std::string& appId, const std::string& openedFrom) = 0;
    virtual void CrossPromotionStoreClick(const std::string& appId, const std::string& openedFrom) = 0;
    virtual void CrossPromotionStoreShow(const std::string& openedFrom) = 0;
    virtual void CrossPromotionStoreShowNoAction(const std::string& openedFrom) = 0;
};

class ICrossPromoAds {
public:
    virtual ~ICrossPromoAds() = default;
    // The footer banner and the medium rectangle stay hidden while the ban is held.
    virtual void AddVisibilityBanOnAds(const AdVisibilityBan& ban) = 0;
    virtual void RemoveVisibilityBanOnAds(const AdVisibilityBan& ban) = 0;
    // The footer banner alone; false when there is no footer (nothing done).
    virtual bool AddFooterBan(const AdVisibilityBan& ban) = 0;
    virtual bool RemoveFooterBan(const AdVisibilityBan& ban) = 0;
};

// One analytics call as the stand-in recorded it.
struct CrossPromoAnalyticsCall {
    std::string name;         // the event name ("kv_cp_impression", ...)
    std::string appId;        // empty for the store-show events
    std::string trackId;
    std::string openedFrom;
    CrossPromoMediaTypes media = CrossPromoMediaTypes::Unknown;
    bool openStore = false;
    bool operator==(const CrossPromoAnalyticsCall&) const = default;
};

class RecordingCrossPromoAnalytics : public ICrossPromoAnalytics {
public:
    void CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media) override;
    void CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media,
                                     bool openStore) override;
    void CrossPromotionStoreImpression(const std::string& appId, const std::string& openedFrom) override;
    void CrossPromotionStoreClick(const std::string& appId, const std::string& openedFrom) override;
    void CrossPromotionStoreShow(const std::string& openedFrom) override;
    void CrossPromotionStoreShowNoAction(const std::string& openedFrom) override;

    std::vector<CrossPromoAnalyticsCall> calls;
    int Count(const std::string& eventName) const;
};

class RecordingCrossPromoAds : public ICrossPromoAds {
public:
    void AddVisibilityBanOnAds(const AdVisibilityBan& ban) override;
    void RemoveVisibilityBanOnAds(const AdVisibilityBan& ban) override;
    bool AddFooterBan(const AdVisibilityBan& ban) override;
    bool RemoveFooterBan(const AdVisibilityBan& ban) override;

    bool hasFooter = true;
    std::vector<const AdVisibilityBan*> bothBans;     // footer and medium rectangle
    std::vector<const AdVisibilityBan*> footerBans;   // footer only
    bool FooterHidden() const { return !bothBans.empty() || !footerBans.empty(); }
};

class CrossPromoServices {
public:
    // The installed services, else the recording stand-ins (created on first use).
    static ICrossPromoAnalytics& Analytics();
    static ICrossPromoAds& Ads();
    static void ResetForTests();
};

} // namespace korvet
