/*
 * Runs the mediation classes against simulated ad libraries and compares what those libraries
 * recorded with what is expected. A typical test builds an AdsConfig, sets the platform, gets a
 * mediation from MediationFactory, starts its creation routine through ThreadManager and then
 * moves simulated time on with Step and Wait. Results are read from the mediation's four units and
 * from the static state of Simulator, Adapters, AmazonAds and AndroidClasses. That state is shared
 * by the cases of a loop, so each case begins with Restart; without it, counts such as one Fyber
 * clearance per case would add up. Platform and consent have to be set before the mediation is
 * created, because creation already acts on them.
 */
#include "korvet/ads/AdmobMediation.h"

#include "korvet/ads/AdmobInterstitial.h"
#include "korvet/ads/AdmobMediationTestWithoutAmazon.h"
#include "korvet/ads/AdmobRewarded.h"
#include "korvet/ads/AdmobViewUnits.h"
#include "korvet/ads/AdsBuildSettings.h"
#include "korvet/ads/EmptyUnits.h"
#include "korvet/ads/IosMediation.h"
#include "korvet/ads/MediationFactory.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/ads/AdsSimulator.h"
#include "sdk/ads/Amazon.h"
#include "sdk/ads/AndroidClasses.h"
#include "sdk/ads/MobileAds.h"
#include "tests/korvet/ads/AdsTestSupport.h"

#include <stdexcept>

namespace {

using namespace korvet;
using sdk::ads::Adapters;
using sdk::ads::AmazonAds;
using sdk::ads::AmazonConsentStatus;
using sdk::ads::AndroidClasses;
using sdk::ads::Simulator;

// The argument changes just the rewarded flag. The rewarded ids stay filled in either way, so a
// case that ends with EmptyRewarded proves that the flag decided it and not a missing id.
std::shared_ptr<AdsConfig> ShippedLikeConfig(bool rewarded = true)
{
    auto config = std::make_shared<AdsConfig>();
    config->SmaatoPublisherId = "0000000000";
    config->AmazonId = "amazon-app";
    // Together with the Amazon id above, this makes the expected start list "test" followed by
    // "app". The sample configuration further down has test mode but an empty id, and expects
    // "test" alone.
    config->IsAmazonTestModeEnabled = true;
    config->AmazonFooterId = korvet::testing::AmazonSlotId;
    config->IsRewardedVideoEnabled = rewarded;
    config->BannerUnitId = korvet::testing::BannerId;
    config->MrecUnitId = korvet::testing::MrecId;
    config->InterstitialId = korvet::testing::InterstitialId;
    config->RewardedId = korvet::testing::RewardedId;
    config->FastRewardedId = korvet::testing::FastRewardedId;
    return config;
}

// The kinds of the four units, "-" for none.
std::string Kinds(const IAdsMediation& mediation)
{
    // The lambda is generic because the getters return pointers to different interfaces. Each
    // dynamic_cast starts from the unit's own interface, which is how one EmptyBanner type can be
    // recognised both in the footer place and in the medium rectangle place.
    auto name = [](const auto& unit) -> std::string {
        if (!unit) return "-";
        const auto* raw = unit.get();
        if (dynamic_cast<const AdmobBanner*>(raw)) return "Banner";
        if (dynamic_cast<const AdmobMrec*>(raw)) return "Mrec";
        if (dynamic_cast<const AdmobInterstitial*>(raw)) return "Interstitial";
        if (dynamic_cast<const AdmobRewarded*>(raw)) return "Rewarded";
        if (dynamic_cast<const EmptyBanner*>(raw)) return "EmptyBanner";
        if (dynamic_cast<const EmptyInterstitial*>(raw)) return "EmptyInterstitial";
        if (dynamic_cast<const EmptyRewarded*>(raw)) return "EmptyRewarded";
        // A unit of an unlisted type yields "?", which matches no expected text, so a new unit
        // class has to be added above before the tables can name it.
        return "?";
    };
    // The order is fixed: footer, medium rectangle, interstitial, rewarded. With the first two
    // made and the others still null, the result is "Banner Mrec - -".
    return name(mediation.FooterBanner()) + " " + name(mediation.MediumRect()) + " " + name(mediation.Interstitial()) + " " +
           name(mediation.RewardedVideo());
}

class MediationTest : public korvet::testing::AdsTest {
protected:
    // StartRoutine runs the routine up to its first wait before it returns. The tests rely on this
    // when they look at the units straight after Run, without a Step in between.
    void Run(engine::Routine routine) { ThreadManager::Instance()->StartRoutine(std::move(routine)); }
};

// Compares the units after the first step of the routine and again after each frame. On Android
// with ads allowed, one unit is added per frame, so four texts are listed. On the iOS platforms a
// single text is enough, because the first step already makes all four.
TEST_F(MediationTest, UnitsAppearOneEndOfFrameAfterAnotherOnAndroidAndAllAtOnceOnIos)
{
    struct Case {
        Native::Platform platform;
        bool allowed, rewarded;
        std::vector<std::string> frames;   // after the first step, then after each frame
    };
    // When ads are not allowed, the three empty units come in the first step, but a rewarded unit
    // is still made if its flag is set, one frame later. A disabled rewarded unit costs no frame
    // of its own: EmptyRewarded arrives together with the interstitial, so that case has three
    // texts and not four.
    const Case cases[] = {
        {Native::Platform::Android, true, true,
         {"Banner - - -", "Banner Mrec - -", "Banner Mrec Interstitial -", "Banner Mrec Interstitial Rewarded"}},
        {Native::Platform::Android, true, false,
         {"Banner - - -", "Banner Mrec - -", "Banner Mrec Interstitial EmptyRewarded"}},
        {Native::Platform::Android, false, true,
         {"EmptyBanner EmptyBanner EmptyInterstitial -", "EmptyBanner EmptyBanner EmptyInterstitial Rewarded"}},
        {Native::Platform::Android, false, false, {"EmptyBanner EmptyBanner EmptyInterstitial EmptyRewarded"}},
        {Native::Platform::IPhone, true, true, {"Banner Mrec Interstitial Rewarded"}},
        {Native::Platform::IPad, false, false, {"EmptyBanner EmptyBanner EmptyInterstitial EmptyRewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + (c.allowed ? " allowed" : " not allowed") +
                     (c.rewarded ? " rewarded" : ""));
        Restart();
        // The factory chooses the mediation class by the current platform, so this has to come
        // before CreateMediation.
        Native::SetPlatform(c.platform);
        std::shared_ptr<IAdsMediation> mediation = MediationFactory::CreateMediation(ShippedLikeConfig(c.rewarded));
        Run(mediation->CreateAdUnits(c.allowed));
        // The check precedes the Step, so the first text describes the state right after Run and
        // text number n the state n - 1 frames later.
        for (const std::string& expected : c.frames) {
            EXPECT_EQ(Kinds(*mediation), expected);
            Step();
        }
        // The loop ended with one more Step. Checking the last text again shows that the finished
        // set stays as it is and that no further unit replaces one of them.
        EXPECT_EQ(Kinds(*mediation), c.frames.back());
        if (!c.allowed) {
            // The two empty banners must be separate objects. The medium rectangle is cast to
            // EmptyBanner and then to IBannerUnit because the two interface parts of one object
            // may have different addresses, and comparing those directly could hide that they
            // belong together.
            EXPECT_NE(mediation->FooterBanner().get(), static_cast<IBannerUnit*>(dynamic_cast<EmptyBanner*>(mediation->MediumRect().get())));
        }
        mediation->Cleanup();
        // The second that passes before the count gives a creation routine that survived Cleanup
        // time to make a unit and be noticed.
        Wait(1.0);
        EXPECT_EQ(Simulator::LiveObjects(), 0);
        EXPECT_TRUE(Simulator::Violations().empty());
    }
}

// Covers a GDPR country and another one, each with and without consent. Every adapter takes the
// same answer in its own form: a bool for AppLovin and Unity, "1" or "0" for Tapjoy, and "true" or
// "false" beside "1" or "0" for InMobi.
TEST_F(MediationTest, AdaptersGetTheConsentModulesAnswerAtStartAndAfterEveryGdprChange)
{
    struct Case {
        const char* country;
        bool european, consent;
    };
    for (const Case& c : {Case{"DE", true, true}, Case{"DE", true, false}, Case{"JP", false, true}, Case{"JP", false, false}}) {
        SCOPED_TRACE(std::string(c.country) + (c.consent ? " consent" : " no consent"));
        Restart();
        // Consent is started before the mediation exists, because the adapters are told while
        // CreateMediation runs; the values are read right after it with no Step.
        StartConsent(c.country, c.consent);
        auto mediation = MediationFactory::CreateMediation(ShippedLikeConfig());
        sdk::ads::AdapterConsent a = Adapters::Current();
        EXPECT_EQ(a.appLovinHasUserConsent, c.consent);
        EXPECT_EQ(a.tapjoySubjectToGdpr, c.european);
        EXPECT_EQ(a.tapjoyUserConsent, std::string(c.consent ? "1" : "0"));
        EXPECT_EQ(a.inMobiGdpr, (std::vector<std::pair<std::string, std::string>>{
                                    {"gdpr_consent_available", c.consent ? "true" : "false"}, {"gdpr", c.european ? "1" : "0"}}));
        EXPECT_EQ(a.unityGdprConsent, c.consent);
        EXPECT_FALSE(a.fyberConsentString) << "no fixed consent string";
        // Under GDPR, Fyber and Amazon get an explicit yes or no. Elsewhere Fyber's value is
        // cleared once and Amazon stays at Unknown, whatever the consent flag says.
        if (c.european) {
            EXPECT_EQ(a.fyberGdprConsent, c.consent);
            EXPECT_EQ(AmazonAds::ConsentStatus(), c.consent ? AmazonConsentStatus::ExplicitYes : AmazonConsentStatus::ExplicitNo);
        } else {
            EXPECT_EQ(a.fyberCleared, 1);
            EXPECT_EQ(AmazonAds::ConsentStatus(), AmazonConsentStatus::Unknown);
        }
        if (c.european) {   // the GDPR provider reports a change: the adapters follow it
            ConsentManager* manager = ConsentManager::Instance();
            // The answer is turned round, so each expectation below is the negation of the
            // starting value. A case that began with consent now expects false, "0" and
            // ExplicitNo.
            if (c.consent) manager->RemoveConsent(false);
            else manager->GiveConsent();
            // The variable holds a copy taken before the change, so it has to be read again.
            a = Adapters::Current();
            EXPECT_EQ(a.appLovinHasUserConsent, !c.consent);
            EXPECT_EQ(a.tapjoyUserConsent, std::string(!c.consent ? "1" : "0"));
            EXPECT_EQ(a.fyberGdprConsent, !c.consent);
            EXPECT_EQ(AmazonAds::ConsentStatus(), !c.consent ? AmazonConsentStatus::ExplicitYes : AmazonConsentStatus::ExplicitNo);
            EXPECT_FALSE(a.audienceNetworkOptions) << "a GDPR change is not a CCPA change";
        }
        mediation->Cleanup();
    }
}

// Follows a refusal and then a grant through a provider that is not GDPR. The last plugin call is
// compared each time, which also shows that the change was passed on before RemoveConsent or
// GiveConsent returned.
TEST_F(MediationTest, CcpaAndUndefinedChangesUpdateAppLovinAudienceNetworkAndThePluginClass)
{
    for (const char* country : {"US", "JP"}) {
        SCOPED_TRACE(country);
        Restart();
        StartConsent(country, true);
        // The test stops here if the country led to a GDPR provider, since a GDPR change leaves
        // the Audience Network options unset and the checks below would say nothing useful.
        ASSERT_NE(ConsentManager::Instance()->CurrentProvider()->GetConsentType(), ConsentType::Gdpr);
        auto mediation = MediationFactory::CreateMediation(ShippedLikeConfig());
        ConsentManager::Instance()->RemoveConsent(false);
        sdk::ads::AdapterConsent a = Adapters::Current();
        EXPECT_EQ(a.appLovinHasUserConsent, false);
        EXPECT_EQ(a.audienceNetworkOptions, std::vector<std::string>{"LDU"});
        // The argument is the opt-out and therefore the opposite of the consent: removing consent
        // sends true, giving it sends false.
        EXPECT_EQ(AndroidClasses::Calls().back(), "com.rozud.KVAdMobMediationInit.updateCCPA(true)");
        ConsentManager::Instance()->GiveConsent();
        a = Adapters::Current();
        EXPECT_EQ(a.appLovinHasUserConsent, true);
        // An empty list differs from no value at all. The options must have been set again, to
        // nothing, and not merely left unset.
        EXPECT_EQ(a.audienceNetworkOptions, std::vector<std::string>{});
        EXPECT_EQ(AndroidClasses::Calls().back(), "com.rozud.KVAdMobMediationInit.updateCCPA(false)");
        mediation->Cleanup();
        // Counted after Cleanup, so that a plugin call made by Cleanup itself would not be
        // mistaken for a reaction to the consent change.
        const auto calls = AndroidClasses::Calls().size();
        ConsentManager::Instance()->RemoveConsent(false);   // cleaned up: no longer subscribed
        EXPECT_EQ(AndroidClasses::Calls().size(), calls);
    }
}

TEST_F(MediationTest, ThePluginClassAndAmazonStartWithTheConsentFlagAndNeverShowTheKey)
{
    auto mediation = MediationFactory::CreateMediation(ShippedLikeConfig());
    // No consent provider yet: the consent flag reads false, so the user counts as opted out.
    const auto calls = AndroidClasses::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "com.rozud.KVAdMobMediationInit.initialize(false, true, \"0000000000\")");
    EXPECT_EQ(AmazonAds::Starts(), (std::vector<std::string>{"test", "app"}));
    EXPECT_TRUE(AmazonAds::TestingEnabled());
    EXPECT_TRUE(AmazonAds::LoggingEnabled());
    // The start has two stages: initialize is expected during CreateMediation, and
    // finishInitialization is the latest call once a frame has passed.
    Step();
    EXPECT_EQ(AndroidClasses::Calls().back(), "com.rozud.KVAdMobMediationInit.finishInitialization()");
    // Searched after the Step, so that lines logged in both stages of the start are covered.
    for (const sdk::ads::LogLine& line : Simulator::LogLines())
        EXPECT_EQ(line.text.find(AdsBuildSettings::AmazonTestAppKey()), std::string::npos) << line.text;
    EXPECT_EQ(mediation->MediationName(), "AdMobMediation v6.0.0 + AmazonSDK v1.3.0");
    mediation->Cleanup();
}

// Runs the same start with two different faults. In both, CreateMediation must not throw, the
// failure must be logged, and the four units must still appear.
TEST_F(MediationTest, AMissingPluginClassOrAThrowingSetterIsLoggedAndTheUnitsAreStillMade)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "no plugin class" : "a throwing setter");
        Restart();
        // Created before the mediation, because the failure is logged during its start and has to
        // be caught by this collector.
        korvet::testing::LogLines log;
        if (variant == 0) AndroidClasses::Remove(AndroidClasses::AdsPluginClass);
        else Simulator::SetFaults({false, false, "Tapjoy.SetUserConsent"});
        // Declared outside the macro, which puts its statement in a block of its own; a variable
        // declared in there would be gone afterwards.
        std::shared_ptr<IAdsMediation> mediation;
        ASSERT_NO_THROW(mediation = MediationFactory::CreateMediation(ShippedLikeConfig()));
        if (variant == 1) {
            // Unity is told after Tapjoy, so a value here shows that the exception ended one
            // adapter's update and not the whole round.
            EXPECT_TRUE(Adapters::Current().unityGdprConsent.has_value()) << "later adapters are still told";
        }
        Run(mediation->CreateAdUnits(true));
        Wait(1.0);
        EXPECT_EQ(Kinds(*mediation), "Banner Mrec Interstitial Rewarded");
        EXPECT_TRUE(log.Contains("failed"));
        mediation->Cleanup();
    }
}

TEST_F(MediationTest, ARecreateDestroysEveryUnitFirstAndStopsACreationUnderWay)
{
    auto mediation = MediationFactory::CreateMediation(ShippedLikeConfig());
    Run(mediation->CreateAdUnits(true));
    Wait(1.0);
    // These shared pointers keep the old units alive after the mediation lets go of them, so they
    // can still be asked for their id. An empty id is the sign that a unit was destroyed.
    const std::shared_ptr<IBannerUnit> oldBanner = mediation->FooterBanner();
    const std::shared_ptr<IInterstitialUnit> oldInterstitial = mediation->Interstitial();
    Run(mediation->RecreateAdUnits(true));
    EXPECT_EQ(oldBanner->AdUnitId(), "");
    EXPECT_EQ(oldInterstitial->AdUnitId(), "");
    EXPECT_EQ(Simulator::LiveObjects(), 1) << "only the new banner view exists after the first step";

    Run(mediation->RecreateAdUnits(false));   // while that creation waits
    // Three creations have now been started in a row with no frame between them. The last one has
    // to win; if an earlier routine went on, its units would either replace these or raise the
    // count of a kind above one.
    Run(mediation->RecreateAdUnits(true));
    Wait(2.0);
    EXPECT_EQ(Kinds(*mediation), "Banner Mrec Interstitial Rewarded");
    for (const char* kind : {"banner", "medium_rectangle", "interstitial", "rewarded"}) EXPECT_EQ(Simulator::LiveObjects(kind), 1) << kind;
    Wait(30.0);   // no unit of a stopped creation lives on, reloading
    for (const char* kind : {"banner", "medium_rectangle", "interstitial", "rewarded"}) EXPECT_EQ(Simulator::LiveObjects(kind), 1) << kind;
    EXPECT_EQ(Records("load", korvet::testing::MrecId).size(), 2u) << "the live medium rectangle and its one refresh";
    mediation->Cleanup();
    Wait(1.0);
    EXPECT_EQ(Simulator::LiveObjects(), 0);
    EXPECT_TRUE(Simulator::Violations().empty());
}

// The platform alone decides the class. Desktop gets the same mediation as Android, Amazon
// included, while the editor shares that mediation's name but must not start Amazon.
TEST_F(MediationTest, TheFactoryPicksTheEditorThenIosThenAndroidAndFailsWithoutAPlatform)
{
    struct Case {
        Native::Platform platform;
        std::string name;
        bool amazonStarts;
    };
    const Case cases[] = {
        {Native::Platform::Editor, "AdMobMediation v6.0.0 + AmazonSDK v1.3.0", false},
        {Native::Platform::IPhone, "IosMediation v9.14.0_1.2.0 + AmazonSDK v1.3.0", true},
        {Native::Platform::Android, "AdMobMediation v6.0.0 + AmazonSDK v1.3.0", true},
        {Native::Platform::Desktop, "AdMobMediation v6.0.0 + AmazonSDK v1.3.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        korvet::testing::LogLines log;
        Native::SetPlatform(c.platform);
        auto mediation = MediationFactory::CreateMediation(ShippedLikeConfig());
        EXPECT_EQ(mediation->MediationName(), c.name);
        // The name alone would not prove the type, so the cast has to succeed for the iPhone and
        // fail for the other three platforms.
        EXPECT_EQ(dynamic_cast<IosMediation*>(mediation.get()) != nullptr, c.platform == Native::Platform::IPhone);
        EXPECT_EQ(!AmazonAds::Starts().empty(), c.amazonStarts);
        EXPECT_TRUE(log.Contains("Created and initialized mediation: " + c.name));
        mediation->Cleanup();
    }
    Native::SetPlatform(Native::Platform::None);
    // Caught by hand because the message is checked as well as the type. If CreateMediation
    // returns normally, ADD_FAILURE reports it.
    try {
        MediationFactory::CreateMediation(ShippedLikeConfig());
        ADD_FAILURE() << "no provider should be active";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No provider set for current platform.");
    }
}

TEST_F(MediationTest, TheTestMediationUsesThePlatformsSampleUnitsWithoutAmazonOrAFastFallback)
{
    for (Native::Platform platform : {Native::Platform::Android, Native::Platform::IPhone}) {
        Restart();
        Native::SetPlatform(platform);
        const sdk::ads::SampleAdUnits samples =
            platform == Native::Platform::IPhone ? sdk::ads::MobileAds::IosSamples() : sdk::ads::MobileAds::AndroidSamples();
        // The configuration is read without a call to Initialize, so the constructor fills it in,
        // and the platform has to be set before this line.
        AdmobMediationTestWithoutAmazon mediation;
        EXPECT_EQ(mediation.MediationName(), "AdMobMediation v6.0.0 test mediation WITHOUT Amazon");
        const AdsConfig& config = mediation.Config();
        EXPECT_EQ(config.BannerUnitId, samples.banner);
        // The medium rectangle uses the banner sample, so both units share one id in this
        // mediation.
        EXPECT_EQ(config.MrecUnitId, samples.banner);
        EXPECT_EQ(config.InterstitialId, samples.interstitial);
        EXPECT_EQ(config.RewardedId, samples.rewarded);
        EXPECT_TRUE(config.FastRewardedId.empty());
        EXPECT_TRUE(config.AmazonId.empty());
        EXPECT_TRUE(config.IsAmazonTestModeEnabled);
        EXPECT_EQ(config.SmaatoPublisherId.size(), 10u);
    }
    // The loop left the platform at iPhone. Its mediations were constructed but not initialized,
    // so the single "test" entry expected below comes from this Initialize.
    Native::SetPlatform(Native::Platform::Android);
    AdmobMediationTestWithoutAmazon mediation;
    mediation.Initialize();
    EXPECT_EQ(AmazonAds::Starts(), std::vector<std::string>{"test"});
}

TEST_F(MediationTest, TheNullUnitsAnswerAtOnceAndCallNothing)
{
    EmptyBanner banner;
    EmptyInterstitial interstitial;
    EmptyRewarded rewarded;
    // An empty unit answers with its type name, unlike a destroyed unit, whose id is the empty
    // string.
    EXPECT_EQ(banner.AdUnitId(), "EmptyBanner");
    EXPECT_EQ(interstitial.AdUnitId(), "EmptyInterstitial");
    EXPECT_EQ(rewarded.AdUnitId(), "EmptyRewarded");
    EXPECT_EQ(banner.LatestAdResponseInfo(), "EmptyBanner");
    EXPECT_EQ(interstitial.LatestAdResponseInfo(), "EmptyInterstitial");
    EXPECT_EQ(rewarded.MediationAdapterClassName(), "EmptyRewarded");
    EXPECT_FALSE(banner.IsLoaded() || interstitial.IsLoaded() || rewarded.IsLoaded());
    EXPECT_FALSE(banner.SetVisibility(true));
    EXPECT_FALSE(banner.CurrentlyVisible());
    EXPECT_EQ(banner.AdSizeInPixels().x, 0.0f);
    EXPECT_EQ(banner.AdSizeInDp().y, 0.0f);
    bool called = false;
    // False tells the caller that no advert was shown and that the close callback will not come,
    // so whatever should follow the advert is up to the caller.
    EXPECT_FALSE(interstitial.Show([&] { called = true; }));
    RewardedAdCallbacks callbacks;
    callbacks.OnAdClosed = [&](bool) { called = true; };
    callbacks.OnFastAdRequested = [&] { called = true; };
    EXPECT_FALSE(rewarded.Show(callbacks));
    // The callbacks share one flag, and a second passes before it is read, so a callback put off
    // to a later frame would be caught too.
    Wait(1.0);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Simulator::LogLines().empty());
}

} // namespace
