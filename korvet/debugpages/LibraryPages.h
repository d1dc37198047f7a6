#pragma once

// The library's own debug pages: "Main" (library status, clearing preferences, starting the
// library by hand), "Info" (the one page shown in production builds: build and device facts and
// the instance token), "QA Device" (the device id and the debug-device switch), and the version
// text shown in the settings.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "korvet/core/config/BuildOptions.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace korvet {

class MainPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Main"; }

    // One coloured line: what the initializer has done with its modules.
    static std::string GetKorvetStatus();
    // "Status: " + the status, a blank line, then "<module> - <info>" per module, all gray.
    static std::string GetKorvetStatusWithModules();
    // Registers "Consent" first and starts the library; only before the library has collected its
    // modules (later the list is being walked), else logged and nothing done.
    static bool InitializeKorvet();
    static void UpdateModuleStatus(bool updated);

protected:
    void BuildPage() override;
};

class InfoPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Info"; }
    bool IsAvailableInProduction() const override { return true; }

    static std::string InstanceToken();      // the instance-token module's token, else "None"
    static std::string GetBuildFacts();      // the fixed value lines, gray
    static engine::Color ModulesStateColor();

protected:
    void BuildPage() override;
};

class DebugDeviceDebugMenuPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "QA Device"; }

protected:
    void BuildPage() override;
};

// The version text "<platform>.<version>-b.<build><options>", set once when it starts.
class DebugAppVersion : public engine::Component {
public:
    engine::Handle<engine::Text> Version;
    static std::string VersionText();        // of this build
    // Platform sign (e, i, a or u), version, build number and options: "a.1.4.2-b.57-dm".
    static std::string VersionText(char platformSign, const std::string& version, int buildNumber,
                                   const std::vector<BuildOption>& options);

protected:
    void Start() override;
};

} // namespace korvet
