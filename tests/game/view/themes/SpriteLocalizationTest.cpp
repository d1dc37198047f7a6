// The scene's language listener: it hears the localization module's reloads once the library has
// started, whether it was made before or after, and hears nothing more once it is gone.

#include "game/view/themes/SpriteLocalization.h"

#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

void ResetWorld()
{
    engine::testing::ResetEngine();
    korvet::KorvetInitializer::ResetForTests();
    korvet::Localization::ResetForTests();
}

class SpriteLocalizationTest : public ::testing::TestWithParam<bool> {
protected:
    SpriteLocalizationTest() { ResetWorld(); }
    ~SpriteLocalizationTest() override { ResetWorld(); }
    engine::testing::FramePump pump;
};

TEST_P(SpriteLocalizationTest, HearsReloadsOnceTheLibraryHasStartedAndNoneAfterItIsGone)
{
    const bool startedBefore = GetParam();
    auto& initializer = engine::GameObject::Create("Korvet").AddComponent<korvet::KorvetInitializer>(false);
    initializer.Initialized = startedBefore;
    korvet::Localization* localization = korvet::Localization::CreateInstance();
    ASSERT_NE(localization, nullptr);
    engine::GameObject& object = engine::GameObject::Create("SpriteLocalization");
    auto& view = object.AddComponent<SpriteLocalization>();
    EXPECT_EQ(view.Subscribed(), startedBefore);
    if (!startedBefore) {
        localization->OnLocalizationUpdateEvent.Invoke();
        EXPECT_EQ(view.Updates(), 0) << "before the library started";
        initializer.Initialized = true;
        initializer.OnInitialized.Invoke();
        initializer.OnInitialized.Invoke(); // the one-shot listener is gone: no second subscription
    }
    EXPECT_TRUE(view.Subscribed());
    localization->OnLocalizationUpdateEvent.Invoke();
    EXPECT_EQ(view.Updates(), 1);
    engine::Destroy(&object);
    pump.Run(1);
    EXPECT_EQ(localization->OnLocalizationUpdateEvent.Count(), 0u) << "the listener left a handler behind";
    localization->OnLocalizationUpdateEvent.Invoke();  // must not reach the destroyed object
    EXPECT_EQ(initializer.OnInitialized.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Themes, SpriteLocalizationTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "made_after_start" : "made_before_start"); });

} // namespace
} // namespace solitaire
