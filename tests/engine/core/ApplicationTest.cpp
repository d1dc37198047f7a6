/*
 * Checks what Application reports about its surroundings (language, data directory, build facts)
 * and how it passes focus, pause and quit on to components and events. The environment tests put
 * variables in place through ScopedEnv, which restores the old values when its scope ends, so
 * tests do not affect each other. The callback tests read the order of calls from the journal that
 * the Recorder components and event handlers share.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "EngineTest.h"

using namespace engine;

namespace {

class ApplicationTest : public EngineTest {};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        // The old value is copied before the variable is changed, because the pointer from getenv
        // may not survive setenv.
        if (const char* old = std::getenv(name)) previous = old;
        // A null value means the variable is to be absent during the scope, which is not the same
        // as empty.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name;
    // Empty when the variable was not set, so the destructor removes it again instead of leaving
    // an empty one.
    std::optional<std::string> previous;
};

} // namespace

// The encoding and the "@latin" modifier do not affect the result, and "FR" matches in upper case.
// The country matters for Chinese, where CN and TW give different scripts. "C", "POSIX", an empty
// name and an unlisted code all give Unknown.
TEST(ApplicationLanguage, ComesFromTheLocaleName)
{
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},      {"en_US", SystemLanguage::English},
        {"pt_BR.utf8", SystemLanguage::Portuguese},   {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional}, {"nb_NO", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian}, {"FR", SystemLanguage::French},
        {"C", SystemLanguage::Unknown},               {"", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},           {"xx_YY", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.expected);
    }
}

TEST_F(ApplicationTest, LanguageVariablesAreReadInTheirPrecedence)
{
    // Removed first, since an LC_ALL set on the test machine would win over the two variables
    // below.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::French);
    {
        ScopedEnv override("LC_ALL", "ja_JP.UTF-8");
        EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::Japanese);
    }
    Application::SetSystemLanguageForTests(SystemLanguage::Polish);
    // A language set for tests wins over the environment, which still says French here.
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::Polish);
}

TEST_F(ApplicationTest, TheDataDirectoryFollowsXdgElseHome)
{
    const std::string product = Application::ProductName();
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Application::DefaultDataDirectory(), std::filesystem::path("/xdg/data") / product);
    }
    ScopedEnv relative("XDG_DATA_HOME", "not/absolute");   // ignored, as the convention says
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Application::DefaultDataDirectory(), std::filesystem::path("/home/player/.local/share") / product);
}

TEST_F(ApplicationTest, BuildFactsComeFromTheBuild)
{
    EXPECT_FALSE(Application::ProductName().empty());
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_TRUE(Application::IsDesktop());
    EXPECT_FALSE(Application::IsAndroid() || Application::IsIos() || Application::IsEditor());
}

TEST_F(ApplicationTest, FocusAndPauseReachRunningComponentsThenTheEvents)
{
    GameObject::Create("on").AddComponent<Recorder>(journal, "on");
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Recorder>(journal, "off");
    off.SetActive(false);
    Application::pauseChanged.Add([this](bool p) { journal.push_back(p ? "event paused" : "event resumed"); });
    // Drops the callbacks from creating and switching off the objects, leaving only what the
    // notifications cause.
    journal.clear();

    Application::NotifyPause(true);
    Application::NotifyFocus(true);
    // The inactive object hears nothing. For the pause, the component comes before the event.
    EXPECT_EQ(journal, (std::vector<std::string>{"on.Pause(true)", "event paused", "on.Focus(true)"}));
    EXPECT_TRUE(Application::IsPaused());
}

TEST_F(ApplicationTest, QuitIsCarriedOutAtTheEndOfTheFrame)
{
    struct Quitter : Component {
        void Update() override { Application::Quit(); }
    };
    GameObject::Create("r").AddComponent<Recorder>(journal, "r");
    GameObject::Create("q").AddComponent<Quitter>();
    Application::quitting.Add([this] { journal.push_back("quitting event"); });
    journal.clear();

    pump.Run(1);
    EXPECT_TRUE(Application::IsQuitting());
    // Quit() is called during Update, yet the frame goes on to LateUpdate. Only then come the loss
    // of focus, the pause, the quitting event and OnApplicationQuit.
    const std::vector<std::string> expected = {"r.Start", "r.Update", "r.LateUpdate", "r.Focus(false)", "r.Pause(true)",
                                               "quitting event", "r.Quit"};
    EXPECT_EQ(journal, expected);

    pump.Run(1);   // the sequence runs once
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Quit"), 1);
}
