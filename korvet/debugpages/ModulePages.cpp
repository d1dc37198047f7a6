#include "korvet/debugpages/ModulePages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/localization/Localization.h"
#include "korvet/privacy/ConsentManager.h"

namespace korvet {

namespace {
using C = DebugColorHelper;
std::string TrueFalse(bool value) { return value ? "True" : "False"; }
} // namespace

// ---- Event manager -----------------------------------------------------------------------------------

void EventManagerDebugMenu::BuildPage()
{
    AddButton("Game Round Started", [] { if (EventManager* hub = EventManager::Instance()) hub->EmitGameRoundStarted(); },
              "EmitGameRoundStarted");
    AddButton("Game Round Finished", [] { if (EventManager* hub = EventManager::Instance()) hub->EmitGameRoundFinished(); },
              "EmitGameRoundFinished");
    AddButton("End Game", [] { if (EventManager* hub = EventManager::Instance()) hub->EmitGameEnded(); }, "EmitGameEnded");
}

// ---- File cache ----------------------------------------------------------------------------------------

std::string FileCacheDebugMenu::GetStatus()
{
    FileCache* cache = FileCache::Instance();
    if (!cache) return C::Yellow("FileCache is NULL");
    if (!cache->Ready()) return C::Yellow("FileCache is NOT Ready");
    return cache->GetStatus();
}

void FileCacheDebugMenu::BuildPage()
{
    AddButton("Clear", [] { if (FileCache* cache = FileCache::Instance()) cache->Clear(); }, "Clear");
    AddButton("Delete Expired Items", [] { if (FileCache* cache = FileCache::Instance()) cache->DeleteExpiredItems(); },
              "DeleteExpiredItems");
    AddLongText("", [] { return GetStatus(); });
}

// ---- Localization ----------------------------------------------------------------------------------------

const std::vector<engine::SystemLanguage>& LocalizationDebugMenu::TestLanguages()
{
    using L = engine::SystemLanguage;
    static const std::vector<L> languages{L::English, L::Dutch,   L::French,  L::German,    L::Italian,   L::Spanish,
                                          L::Portuguese, L::Greek, L::Finnish, L::Japanese, L::Norwegian, L::ChineseSimplified};
    return languages;
}

std::string LocalizationDebugMenu::GetStatus()
{
    const Localization* localization = Localization::Instance();
    std::string text;
    UiUtility::AppendValue(text, "Language", std::string(localization ? engine::ToString(localization->CurrentLanguage) : "NULL"));
    UiUtility::AppendValue(text, "Test Mode Lang", std::string(localization ? engine::ToString(localization->TestModeLang()) : "NULL"));
    return C::Gray(text);
}

void LocalizationDebugMenu::OnLocalizationUpdate()
{
    ++refreshes;
    TextControl* control = strings.Get();
    const Localization* localization = Localization::Instance();
    if (!control || !localization || !control->ValueText) return;
    std::string text;
    for (const auto& [key, value] : localization->GetStrings()) text += key + " : " + C::White(value) + "\n";
    control->ValueText->text = C::Gray(text);
}

void LocalizationDebugMenu::AddButtonLanguage(engine::SystemLanguage language)
{
    engine::Handle<LocalizationDebugMenu> self(this);
    AddButton("Test " + C::CyanDark(engine::ToString(language)), [self, language] {
        if (Localization* localization = Localization::Instance()) localization->SetTestLanguage(language, true);
        if (LocalizationDebugMenu* page = self.Get(); page && page->testModeToggle) page->testModeToggle->SetIsOn(true);
    }, "SetTestLanguage");
}

void LocalizationDebugMenu::BuildPage() { StartRoutine(BuildWhenReady()); }

engine::Routine LocalizationDebugMenu::BuildWhenReady()
{
    co_await engine::WaitUntil{[] { return Localization::Instance() && Localization::Instance()->Ready(); }};
    Localization& localization = *Localization::Instance();
    engine::Handle<LocalizationDebugMenu> self(this);
    updateToken = localization.OnLocalizationUpdateEvent.Add([self] {
        if (LocalizationDebugMenu* page = self.Get()) page->OnLocalizationUpdate();
    });
    AddLongText("", [] { return GetStatus(); });
    testModeToggle = &AddToggle("Test Mode", localization.TestModeEnable(), [](bool on) {
        if (Localization* module = Localization::Instance()) module->SetTestMode(on);
    });
    for (engine::SystemLanguage language : TestLanguages()) AddButtonLanguage(language);
    strings = &AddLongText("Strings", "");
    OnLocalizationUpdate();
}

void LocalizationDebugMenu::OnDestroy()
{
    if (Localization* localization = Localization::Instance(); localization && updateToken != 0) {
        localization->OnLocalizationUpdateEvent.Remove(updateToken);
    }
    updateToken = 0;
    DebugMenuPage::OnDestroy();
}

// ---- Consent ----------------------------------------------------------------------------------------------

std::string ConsentDebugMenu::ProviderFlags()
{
    const ConsentManager* consent = ConsentManager::Instance();
    const IConsentProvider* provider = consent ? consent->CurrentProvider() : nullptr;
    if (!provider) return {};
    const AutomationTypes flags = provider->Automation();
    static const std::pair<AutomationTypes, const char*> names[] = {
        {AutomationTypes::AutoAcceptTerms, "AutoAcceptTerms"},
        {AutomationTypes::AutoAcceptConsent, "AutoAcceptConsent"},
        {AutomationTypes::AcceptConsentAfterTerms, "AcceptConsentAfterTerms"},
        {AutomationTypes::DeclineTermsAfterConsentRemoval, "DeclineTermsAfterConsentRemoval"},
        {AutomationTypes::RemoveConsentAfterTermsDeclined, "RemoveConsentAfterTermsDeclined"},
    };
    std::string text;
    for (const auto& [flag, name] : names) {
        if (!HasFlag(flags, flag)) continue;
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

void ConsentDebugMenu::BuildPage() { StartRoutine(BuildWhenReady()); }

engine::Routine ConsentDebugMenu::BuildWhenReady()
{
    co_await engine::WaitUntil{[] { return ConsentManager::Instance() && ConsentManager::Instance()->Ready(); }};
    const auto consent = [] { return ConsentManager::Instance(); };
    AddText("Are Terms Accepted", [consent] { return consent() ? TrueFalse(consent()->AreTermsAccepted()) : std::string(); });
    AddText("Consent Given", [consent] { return consent() ? TrueFalse(consent()->IsConsentGiven()) : std::string(); });
    AddText("Is European", [] { return TrueFalse(ConsentManager::IsEuropeanUser()); });
    AddText("Is American", [] { return TrueFalse(ConsentManager::IsAmericanUser()); });
    AddText("Current provider", [consent] { return consent() ? consent()->CurrentConsentProviderName().value_or("") : std::string(); });
    AddText("Provider Flags", [] { return ProviderFlags(); });
    AddButton("Give Consent", [consent] { if (consent()) consent()->GiveConsent(); }, "GiveConsent");
    AddButton("Withdraw Consent", [consent] { if (consent()) consent()->RemoveConsent(); }, "RemoveConsent");
    AddButton("Accept Terms", [consent] { if (consent()) consent()->AcceptTerms(); }, "AcceptTerms");
    AddButton("Decline Terms", [consent] { if (consent()) consent()->DeclineTerms(); }, "DeclineTerms");
}

} // namespace korvet

#include "korvet/statistics/Statistics.h"

namespace korvet {

std::string StatisticsDebugMenu::GetStatus()
{
    const Statistics* statistics = Statistics::Instance();
    if (!statistics) return DebugColorHelper::Yellow("Statistics is NULL");
    if (!statistics->Ready()) return DebugColorHelper::Yellow("Statistics is NOT Ready");
    std::string text;
    UiUtility::AppendValue(text, "App Launches", statistics->AppLaunches());
    UiUtility::AppendValue(text, "Rounds Played", statistics->RoundsPlayed());
    return DebugColorHelper::Gray(text);
}

void StatisticsDebugMenu::BuildPage() { AddLongText("", [] { return GetStatus(); }); }

} // namespace korvet
