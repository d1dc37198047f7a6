/*
 * Builds the library's own debug pages and the version label, mostly by reading the state of
 * KorvetInitializer and turning it into coloured text. The main page can also start the library:
 * it collects the modules, puts consent in front and passes later consent changes on to the crash,
 * attribution, analytics and social SDKs. The info page shows build facts, a state colour and the
 * Firebase token. The initializer, consent manager and token service may be absent, so the code
 * looks them up at the time of use and has an answer for null.
 */
#include "korvet/debugpages/LibraryPages.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/BuildNumber.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/config/Version.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/StandInModules.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugConsole.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/debugmenu/FpsDebugger.h"
#include "korvet/debugpages/DeviceFacts.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "sdk/platform/AnalyticsCollection.h"
#include "sdk/social/SocialSdk.h"

#include <stdexcept>

namespace korvet {

namespace {

using C = DebugColorHelper;

// Rethrowing is how the standard library lets code look inside an exception_ptr. The pointer must
// not be null, so both callers test it first. Something thrown that does not derive from
// std::exception gets a fixed text.
std::string ExceptionText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string ColoredStatusName(ModuleStatus status)
{
    const std::string name = ToString(status);
    switch (status) {
    case ModuleStatus::Initializing: return C::Cyan(name);
    case ModuleStatus::Ready: return C::Green(name);
    case ModuleStatus::Error: return C::Red(name);
    case ModuleStatus::Disabled: return C::White(name);
    case ModuleStatus::WaitingInitialization:
    case ModuleStatus::Warning: return C::Yellow(name);
    }
    // Reached just for a value outside the enum, as the switch covers the named states without a
    // default.
    return C::White(name);
}

std::string ModuleInfoText(const KorvetInitializer::ModuleInfo& module)
{
    // A stored exception replaces both the status and the module's message.
    if (module.InitializingException) return C::Red(ExceptionText(module.InitializingException));
    std::string text = ColoredStatusName(module.GetStatus());
    // The separating space comes with the message, so a module without a provider adds no trailing
    // blank.
    text += C::White(module.ModuleMessageProvider ? " " + module.ModuleMessageProvider() : std::string());
    return text;
}

} // namespace

// ---- Main page -----------------------------------------------------------------------------------------

std::string MainPage::GetKorvetStatus()
{
    KorvetInitializer* initializer = KorvetInitializer::Instance();
    // The checks run from the least started state to the most: no initializer, failed start,
    // nothing collected, then the counts. The module list is read only after ModulesCollected is
    // set.
    if (!initializer) return C::Yellow("Instance is NULL");
    if (initializer->Exception) return C::Red(ExceptionText(initializer->Exception));
    if (!initializer->ModulesCollected) return C::Yellow("Modules haven't been Collected yet");
    int counts[6] = {0, 0, 0, 0, 0, 0};
    for (const KorvetInitializer::ModuleInfo* module : initializer->AllModules()) {
        const int status = static_cast<int>(module->GetStatus());
        // The status is used as an array index, so a value outside 0 to 5 must stop here. A new
        // status needs a larger array, a wider range and its own line of text below.
        if (status < 0 || status > 5) throw std::out_of_range("module status out of range");
        ++counts[status];
    }
    // The positions follow the numeric values of ModuleStatus; reordering that enum would put
    // counts under the wrong label.
    const int waiting = counts[0], initializing = counts[1], ready = counts[2], error = counts[3], warning = counts[4],
              disabled = counts[5];
    // True when the modules are all waiting or disabled, and also for an empty list. Three waiting
    // and two disabled give this sentence, not counts.
    if (initializing == 0 && error == 0 && warning == 0 && ready == 0) return C::Yellow("Modules haven't been Initialized yet");
    std::string text;
    // States with a zero count are left out. One error, two ready and three waiting read "Error 1
    // Ready 2 Waiting 3", with the error first.
    if (error > 0) text += C::Red("Error " + std::to_string(error));
    if (initializing > 0) text += C::Cyan(" Initializing " + std::to_string(initializing));
    if (disabled > 0) text += C::White(" Disabled " + std::to_string(disabled));
    if (warning > 0) text += C::Yellow(" Warning " + std::to_string(warning));
    if (ready > 0) text += C::Green(" Ready " + std::to_string(ready));
    if (waiting > 0) text += C::Yellow(" Waiting " + std::to_string(waiting));
    return text;
}

std::string MainPage::GetKorvetStatusWithModules()
{
    std::string text = "Status: " + GetKorvetStatus() + "\n\n";
    // Before collection there are no module lines, and the status line above already says why.
    if (KorvetInitializer* initializer = KorvetInitializer::Instance(); initializer && initializer->ModulesCollected) {
        for (const KorvetInitializer::ModuleInfo* module : initializer->AllModules()) {
            text += module->Name + " - " + ModuleInfoText(*module) + "\n";
        }
    }
    return C::Gray(text);
}

void MainPage::UpdateModuleStatus(bool updated)
{
    ConsentManager* consent = ConsentManager::Instance();
    // A missing consent manager counts as consent not given, so collection is off by default.
    const bool given = consent && consent->IsConsentGiven();
    sdk::CrashReporting::SetCollectionEnabled(given);
    // Crash reporting follows consent on both kinds of call. The other SDKs are touched only when
    // consent has changed, not on the first pass made with false during start-up.
    if (!updated) return;
    // The flag is inverted because this call takes "stop", whereas its neighbours take "enabled".
    sdk::Attribution::StopSdk(!given);
    sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(given);
    sdk::SocialSdk::SetAutoLogAppEventsEnabled(given);
}

bool MainPage::InitializeKorvet()
{
    KorvetInitializer* initializer = KorvetInitializer::Instance();
    if (!initializer) {
        Logger::LogWarning("Initialize Korvet: there is no initializer");
        return false;
    }
    // Once the modules are collected the start-up owns the list (and may be walking it): replacing
    // it, or starting a second routine, would break the start-up in flight.
    if (initializer->ModulesCollected || initializer->Initialized) {
        Logger::LogWarning("Initialize Korvet: the library has already started; nothing done");
        return false;
    }
    // Collect first, then insert, then initialize: collecting sets up the module list, so an entry
    // added earlier could be lost, and one added after Initialize could miss the start.
    initializer->CollectModules();
    // Consent goes to the front so that its state is known before the modules behind it start.
    initializer->AddModuleAtTheBeginning<ConsentManager>(
        "Consent", [] { return ConsentManager::CreateInstance(); },
        [] {
            ConsentManager* consent = ConsentManager::Instance();
            // The start step looks the manager up again rather than relying on the creation step,
            // and makes one if there is none.
            if (!consent) consent = ConsentManager::CreateInstance();
            consent->Initialize();
            consent->OnConsentGiven.Add([](ConsentType) { UpdateModuleStatus(true); });
            consent->OnConsentWithdrawn.Add([](ConsentType) { UpdateModuleStatus(true); });
            // The handlers above are added after Initialize, so the state it leaves behind is
            // applied here by hand.
            UpdateModuleStatus(false);
        },
        false);
    initializer->Initialize();
    return true;
}

void MainPage::BuildPage()
{
    AddText("KV Version:", Version::Get());
    AddButton("Clear Preferences", [] {
        // This empties the whole store, including the flag written by the "Disable Debug" toggle.
        // Save then makes the deletion persistent.
        engine::PreferenceStore::Instance().DeleteAll();
        engine::PreferenceStore::Instance().Save();
    }, "ClearPreferences");
    AddButton("Initialize Korvet", [] { InitializeKorvet(); }, "InitializeKorvet");
    // Passed as a function, not a finished string, because module states change after the page is
    // built.
    AddLongText("Korvet", [] { return GetKorvetStatusWithModules(); });
}

// ---- Info page --------------------------------------------------------------------------------------------

std::string InfoPage::InstanceToken()
{
    if (const IFirebaseToken* token = ServiceLocator<IFirebaseToken>::Instance()) return token->FirebaseTokenID();
    return "None";
}

std::string InfoPage::GetBuildFacts()
{
    const AppDeclination* configuration = nullptr;
    // Without an initializer the configuration stays null, and the company name and identifier are
    // passed on as empty strings.
    if (KorvetInitializer* initializer = KorvetInitializer::Instance()) configuration = &initializer->Configuration();
    std::string options;
    for (BuildOption option : BuildOptions::GetBuildOptions()) {
        // Indexed by the option's enum value, so the names must keep the enum's order and a new
        // option needs an entry. DebugMenu with Logs gives "DebugMenu, Logs".
        static const char* names[] = {"DebugMenu", "Logs", "WithoutAds", "DoNotFetchRemoteConfig"};
        if (!options.empty()) options += ", ";
        options += names[static_cast<int>(option)];
    }
    std::string text;
    UiUtility::AppendValue(text, "Company Name ", configuration ? configuration->CompanyName : std::string());
    UiUtility::AppendValue(text, "Product Name ", engine::Application::ProductName());
    UiUtility::AppendValue(text, "Identifier ", configuration ? configuration->BundleId : std::string());
    UiUtility::AppendValue(text, "Version ", engine::Application::Version());
    UiUtility::AppendValue(text, "Build Number", BuildNumber::GetBuildNumber());
    UiUtility::AppendValue(text, "BuildGUID", DeviceFacts::BuildGuid());
    UiUtility::AppendValue(text, "Build Options", options);
    UiUtility::AppendValue(text, "Application.systemLanguage ",
                           std::string(engine::ToString(engine::Application::GetSystemLanguage())));
    UiUtility::AppendValue(text, "SystemInfo.deviceName ", std::string("Desktop"));
    UiUtility::AppendValue(text, "SystemInfo.deviceModel ", Native::DeviceModel());
    UiUtility::AppendValue(text, "Native.DeviceModel ", Native::DeviceModel());
    UiUtility::AppendValue(text, "SystemInfo.operatingSystem ", Native::PlatformName());
    return C::Gray(text);
}

engine::Color InfoPage::ModulesStateColor()
{
    const DebugConsole* console = DebugConsole::Instance();
    // The console's own colours win when one exists, so the indicator matches it; otherwise the
    // static defaults are used.
    const engine::Color warning = console ? console->WarningColor : DebugConsole::DefaultWarningColor;
    const engine::Color error = console ? console->ErrorColor : DebugConsole::DefaultErrorColor;
    KorvetInitializer* initializer = KorvetInitializer::Instance();
    if (!initializer) return warning;
    // The order of these tests matters: an exception outranks progress, and AsyncInitialized is
    // tested before Initialized so that a finished start shows green instead of stopping at cyan.
    if (initializer->Exception) return error;
    if (initializer->ModulesCollected && initializer->AsyncInitialized) return DebugColor::Green;
    if (initializer->ModulesCollected && initializer->Initialized) return DebugColor::Cyan;
    return warning;
}

void InfoPage::BuildPage()
{
    // The callback holds a handle, not a raw pointer, so a toggle that fires after the page is
    // gone does nothing. The overlay is looked up at each change and may also be missing.
    AddToggle("Profiler", false, [self = engine::Handle<InfoPage>(this)](bool on) {
        InfoPage* page = self.Get();
        DebugMenuSystem* system = page ? page->MenuSystem() : nullptr;
        if (FpsDebugger* fps = system ? system->Fps.Get() : nullptr) fps->SetEnabled(on);
    });
    AddLongText("", [] {
        std::string text;
        UiUtility::AppendValue(text, "KV Version:", Version::Get());
        return C::Gray(text);
    });
    AddState("Modules State:", [] { return ModulesStateColor(); });
    // Evaluated once while the page is built, unlike the token text below, which is a function
    // because the token can arrive later.
    AddLongText("", GetBuildFacts());
    AddLongText("", [] {
        std::string text;
        UiUtility::AppendValue(text, "Firebase Token ID", InstanceToken());
        return C::Gray(text);
    });
    AddButton("Email Token", [] {
        // The configuration is loaded on each press; if that fails, the composer gets an empty
        // recipient.
        const std::optional<KorvetConfig> config = KorvetConfig::Load();
        Native::OpenNativeEmailComposer(config ? config->DebugMenu.TestersAddress : std::string(), "Token", InstanceToken());
    }, "EmailToken");
    AddButton("Log Token", [] { Logger::ForceLog("Firebase Token Id: " + InstanceToken()); }, "LogToken");
}

// ---- QA device page -------------------------------------------------------------------------------------------

void DebugDeviceDebugMenuPage::BuildPage()
{
    AddLongText("Unique Device Id", DeviceFacts::UniqueDeviceId());
    AddButton("Print Id in logs", [] { Logger::Log("Device Unique Id: " + DeviceFacts::UniqueDeviceId()); }, "PrintId");
    AddButton("Copy Id to Clipboard", [] { DebugClipboard::Set(DeviceFacts::UniqueDeviceId()); }, "CopyId");
    AddToggle("Disable Debug", false, [](bool on) {
        // On is stored as 1 and off as 0, and saved at once so the choice outlives this run.
        engine::PreferenceStore::Instance().SetInt(DebugMenuRemoteConfig::DebugDisabledKey, on ? 1 : 0);
        engine::PreferenceStore::Instance().Save();
    });
    AddText(C::Red("To re-enable the debug menu, tap on the version text 20 times."), "");
}

// ---- Version text ---------------------------------------------------------------------------------------------

std::string DebugAppVersion::VersionText(char platformSign, const std::string& version, int buildNumber,
                                         const std::vector<BuildOption>& options)
{
    // The sign is made a string first, since adding a char to a literal would be pointer
    // arithmetic. Sign e, version 1.2.0, build 57 and the options DebugMenu and Logs give
    // "e.1.2.0-b.57-dm-l".
    std::string text = std::string(1, platformSign) + "." + version + "-b." + std::to_string(buildNumber);
    // Suffixes follow the order of the given list, and an empty list adds none.
    for (BuildOption option : options) {
        switch (option) {
        case BuildOption::DebugMenu: text += "-dm"; break;
        case BuildOption::Logs: text += "-l"; break;
        case BuildOption::WithoutAds: text += "-wa"; break;
        case BuildOption::DoNotFetchRemoteConfig: text += "-dnfrc"; break;
        default: throw std::out_of_range("unknown build option");
        }
    }
    return text;
}

std::string DebugAppVersion::VersionText()
{
    // The editor is tested first, so a run there shows e whatever platform it reports; u stands
    // for a run that matches none of the tests.
    const char sign = engine::Application::IsEditor() ? 'e' : Native::IsRunOnIos() ? 'i' : Native::IsRunOnAndroid() ? 'a' : 'u';
    return VersionText(sign, engine::Application::Version(), BuildNumber::GetBuildNumber(), BuildOptions::GetBuildOptions());
}

void DebugAppVersion::Start()
{
    // Written once at start, so later changes to the version or options do not reach the label.
    // Without a label nothing happens.
    if (engine::Text* label = Version.Get()) label->text = VersionText();
}

} // namespace korvet
