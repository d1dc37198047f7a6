/*
 * Ties each ad notification to its run counter by subscribing an increment in the constructor, so
 * raising the notification is what moves the counter. The game-round notifications get no counter.
 */
#include "korvet/core/events/EventManager.h"

#include <utility>

namespace korvet {

EventManager::EventManager()
{
    // Subscribed at construction, so each counter is the first subscriber and counts every emit.
    const std::pair<Notification*, int*> counted[] = {
        {&OnShowFullScreenBanner, &ShowFullScreenBanner},
        {&OnCloseFullScreenBanner, &CloseFullScreenBanner},
        {&OnRewardedVideoReady, &RewardedVideoReady},
        {&OnRewardUser, &RewardUser},
        {&OnRewardCancelled, &RewardCancelled},
        {&OnDesiredImpressionInterstitial, &DesiredImpressionInterstitial},
        {&OnDesiredImpressionRewardedVideo, &DesiredImpressionRewardedVideo},
        {&OnImpressionInterstitial, &ImpressionInterstitial},
        {&OnImpressionRewardedVideo, &ImpressionRewardedVideo},
        {&OnImpressionFastRewardedVideo, &ImpressionFastRewardedVideo},
        {&OnImpressionBanner, &ImpressionBanner},
        {&OnImpressionMrec, &ImpressionMrec},
        {&OnClickInterstitial, &ClickInterstitial},
        {&OnClickBanner, &ClickBanner},
        {&OnClickMrec, &ClickMrec},
    };
    for (const auto& [notification, counter] : counted) {
        // The lambda copies this pointer because the table is gone once the constructor returns;
        // the counter it points to lives as long as the notification holding the lambda.
        int* count = counter;
        notification->Add([count] { ++*count; });
    }
}

// With 3 banner, 1 interstitial and 2 fast-rewarded impressions this gives 6, however many shows
// were requested.
int EventManager::SumOfAdsImpressions() const
{
    return ImpressionBanner + ImpressionInterstitial + ImpressionMrec + ImpressionRewardedVideo +
           ImpressionFastRewardedVideo;
}

} // namespace korvet
