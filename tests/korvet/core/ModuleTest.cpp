/*
 * Exercises the per-class module instance and its status rules. Two small modules stand for the
 * two kinds: one takes its status from outside, the other refuses that and sets its own. The
 * fixture supplies the running engine, since an instance lives on a named game object and goes
 * away with it.
 */
#include "korvet/core/modules/Module.h"

#include "korvet/core/modules/ModuleExceptions.h"
#include "tests/korvet/support/LibraryTest.h"

namespace {

class PlainModule : public korvet::Module<PlainModule> {
public:
    static constexpr const char* ClassName = "PlainModule";
    int created = 0;

protected:
    // Counts the creation hook, so the test can tell that a second CreateInstance returns the same
    // object without running it again.
    void OnInstanceCreated() override { ++created; }
};

class OwnStatusModule : public korvet::Module<OwnStatusModule> {
public:
    static constexpr const char* ClassName = "OwnStatusModule";
    // Returning true makes SetStatusFromOutside throw, so the tests change the status through
    // Finish, which exposes SetStatus.
    bool UseInternalStatus() const override { return true; }
    void Finish(korvet::ModuleStatus status) { SetStatus(status); }
};

using ModuleTest = korvet::testing::LibraryTest;

} // namespace

TEST_F(ModuleTest, OneInstancePerClassOnAPersistentNamedObject)
{
    EXPECT_EQ(PlainModule::Instance(), nullptr);
    PlainModule* first = PlainModule::CreateInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PlainModule::CreateInstance(), first);
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(first->GetGameObject().GetName(), "Korvet - PlainModule");
    EXPECT_EQ(first->Status(), korvet::ModuleStatus::WaitingInitialization);
    EXPECT_TRUE(first->CanStartInitializeProcess());

    engine::Destroy(&first->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(PlainModule::Instance(), nullptr);
}

TEST_F(ModuleTest, StatusFromOutsideOnlyForModulesWithoutTheirOwn)
{
    PlainModule* plain = PlainModule::CreateInstance();
    // Warning counts as ready and as finished, yet AssertReadyStatus still throws for it.
    plain->SetStatusFromOutside(korvet::ModuleStatus::Warning);
    EXPECT_TRUE(plain->Ready());
    EXPECT_TRUE(plain->InitializationFinished());
    EXPECT_THROW(korvet::ModuleStatusHelper::AssertReadyStatus(*plain), korvet::ModuleNotInitializedException);

    OwnStatusModule* own = OwnStatusModule::CreateInstance();
    // A try block is used because the exact message matters; FAIL covers the case where nothing is
    // thrown.
    try {
        own->SetStatusFromOutside(korvet::ModuleStatus::Ready);
        FAIL() << "expected a refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot do SetStatusFromOutside. Module OwnStatusModule uses UseInternal Status");
    }
    own->Finish(korvet::ModuleStatus::Ready);
    EXPECT_NO_THROW(korvet::ModuleStatusHelper::AssertReadyStatus(*own));
}

TEST(ModuleStatusHelper, ColouredNamesAndTheDisabledExceptionMessage)
{
    // Disabled comes back as the bare name, while Ready and Warning are wrapped in a colour tag.
    EXPECT_EQ(korvet::ModuleStatusHelper::ToStringColored(korvet::ModuleStatus::Disabled), "Disabled");
    EXPECT_EQ(korvet::ModuleStatusHelper::ToStringColored(korvet::ModuleStatus::Ready), "<color=#61FF72FF>Ready</color>");
    EXPECT_EQ(korvet::ModuleStatusHelper::ToStringColored(korvet::ModuleStatus::Warning), "<color=#FFFF62FF>Warning</color>");
    EXPECT_EQ(std::string(korvet::ModuleNotInitializedException("korvet::Ads").what()), "korvet::Ads: isn't initialized!");
}
