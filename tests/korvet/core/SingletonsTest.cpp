/*
 * Covers three ways of sharing one object: a component registered per scene, a component that is
 * created on demand and outlives scene loads, and a locator that holds an interface. The component
 * tests place copies on game objects, run a frame so that pending destruction completes, and then
 * look at the registered instance and the hook counters. Those counters and the instances are
 * static, so the fixture resets them. The locator test needs no engine.
 */
#include "korvet/core/modules/PersistentSingleton.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "korvet/core/modules/ServiceLocator.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"

#include "EngineTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct ViewManager : korvet::SceneSingleton<ViewManager> {
    // The flag comes from AddComponent, which passes its arguments on to this constructor.
    explicit ViewManager(bool persistent = false) : SceneSingleton(persistent) {}
    void OnSingletonReady() override { ++readyCalls; }
    void OnDestruction() override
    {
        // Counted before the throw, so a failing clean-up is still recorded.
        ++destructions;
        if (throwOnDestruction) throw std::runtime_error("clean-up failed");
    }
    static inline int readyCalls = 0;
    static inline int destructions = 0;
    static inline bool throwOnDestruction = false;
};

struct Clockwork : korvet::PersistentSingleton<Clockwork> {
    void OnSingletonReady() override { ++readyCalls; }
    static inline int readyCalls = 0;
};

class SingletonsTest : public EngineTest {
protected:
    void ResetState() override
    {
        ViewManager::ResetForTests();
        Clockwork::ResetForTests();
        ViewManager::readyCalls = ViewManager::destructions = 0;
        ViewManager::throwOnDestruction = false;
        Clockwork::readyCalls = 0;
    }
    static ViewManager& AddView(const char* name, bool persistent = false)
    {
        return engine::GameObject::Create(name).AddComponent<ViewManager>(persistent);
    }
};

TEST_F(SingletonsTest, SceneSingletonKeepsTheFirstCopyAndALaterCopyDestroysItsObject)
{
    ViewManager& first = AddView("first");
    // A handle turns false once its object is destroyed, so it can be tested after the frame, when
    // a plain pointer would dangle.
    engine::Handle<engine::GameObject> second = &AddView("second").GetGameObject();
    RunFrames(1);
    EXPECT_EQ(ViewManager::Instance(), &first);
    EXPECT_FALSE(second); // destroyed with its object
    EXPECT_EQ(ViewManager::readyCalls, 1);
    EXPECT_EQ(ViewManager::destructions, 0); // a duplicate's destruction does nothing
}

TEST_F(SingletonsTest, DestroyingTheRegisteredSceneSingletonClearsItAndANewCopyRegisters)
{
    ViewManager& first = AddView("first");
    engine::Destroy(&first.GetGameObject());
    RunFrames(1);
    EXPECT_EQ(ViewManager::Instance(), nullptr);
    EXPECT_EQ(ViewManager::destructions, 1);

    ViewManager& again = AddView("again");
    // No frame is needed here: a scene singleton registers as soon as it is added.
    EXPECT_EQ(ViewManager::Instance(), &again);
    EXPECT_EQ(ViewManager::readyCalls, 2);
}

TEST_F(SingletonsTest, SceneSingletonIsClearedEvenWhenItsCleanUpThrows)
{
    // The exception must neither escape the frame nor leave Instance pointing at the destroyed
    // component.
    ViewManager::throwOnDestruction = true;
    engine::Destroy(&AddView("first").GetGameObject());
    RunFrames(1);
    EXPECT_EQ(ViewManager::Instance(), nullptr);
}

TEST_F(SingletonsTest, PersistentSceneSingletonMovesToTheRootAndSurvivesSceneLoads)
{
    engine::SceneManager::Register(1, "one", [](engine::Scene&) {});
    engine::GameObject& parent = engine::GameObject::Create("parent");
    // Placed under a parent on purpose: the persistent copy has to detach itself and become a root
    // object.
    engine::GameObject& child = engine::GameObject::Create("child", &parent.GetTransform());
    ViewManager& kept = child.AddComponent<ViewManager>(true);
    EXPECT_EQ(kept.GetTransform().Parent(), nullptr);

    engine::SceneManager::LoadScene(1);
    RunFrames(1);
    EXPECT_EQ(ViewManager::Instance(), &kept);
}

TEST_F(SingletonsTest, PersistentSingletonCreatesOneObjectNamedAfterItsType)
{
    Clockwork* made = Clockwork::Instance();
    ASSERT_NE(made, nullptr);
    // The expected name contains the namespace, so moving or renaming the type changes this
    // string.
    EXPECT_EQ(made->GetGameObject().GetName(), "(anonymous namespace)::Clockwork");
    EXPECT_EQ(Clockwork::Instance(), made);
    EXPECT_EQ(Clockwork::readyCalls, 1);
    // Counting the objects catches a second copy that comparing pointers would miss.
    EXPECT_EQ(engine::FindObjectsOfType<Clockwork>().size(), 1u);

    engine::SceneManager::Register(1, "one", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(1);
    RunFrames(1);
    EXPECT_EQ(Clockwork::Instance(), made);
}

TEST_F(SingletonsTest, PersistentSingletonAdoptsACopyPlacedInTheSceneAndDropsLaterOnes)
{
    Clockwork& placed = engine::GameObject::Create("placed").AddComponent<Clockwork>();
    EXPECT_EQ(Clockwork::UnsafeInstance(), nullptr); // placing alone does not register
    // Instance looks for a copy in the scene before creating one, and the ready hook runs at this
    // moment.
    EXPECT_EQ(Clockwork::Instance(), &placed);
    EXPECT_EQ(Clockwork::readyCalls, 1);

    // The later copy is dropped without another call to Instance; running the frame is enough,
    // because one copy is already registered.
    engine::Handle<engine::GameObject> extra = &engine::GameObject::Create("extra").AddComponent<Clockwork>().GetGameObject();
    RunFrames(1);
    EXPECT_FALSE(extra);
    EXPECT_EQ(Clockwork::Instance(), &placed);
}

TEST_F(SingletonsTest, AfterQuittingBeganPersistentSingletonGivesNullNeverADestroyedObject)
{
    struct Case {
        const char* name;
        bool createBefore;
    };
    for (const Case c : {Case{"never created", false}, Case{"created, then destroyed", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, so the quit from the case before does not carry over.
        Restart();
        engine::Handle<engine::GameObject> object;
        // The handle is taken before quitting, because Instance gives null afterwards and could
        // not lead to the object.
        if (c.createBefore) object = &Clockwork::Instance()->GetGameObject();
        engine::Application::Quit();
        RunFrames(1);
        ASSERT_TRUE(engine::Application::IsQuitting());
        if (c.createBefore) {
            engine::Destroy(object.Get());
            RunFrames(1);
        }
        EXPECT_EQ(Clockwork::Instance(), nullptr);
        // Makes sure that the call to Instance just above did not quietly create a new object.
        EXPECT_TRUE(engine::FindObjectsOfType<Clockwork>().empty());
    }
}

struct IShop {
    virtual ~IShop() = default;
    virtual int Price() const = 0;
};
struct Shop : IShop {
    explicit Shop(int p) : price(p) {}
    int Price() const override { return price; }
    int price;
};

TEST(ServiceLocator, IsEmptyUntilSetAndASecondSetReplacesTheFirst)
{
    // The locator keeps its pointer in static state, so the test clears it at the start and again
    // at the end.
    korvet::ServiceLocator<IShop>::ResetForTests();
    EXPECT_EQ(korvet::ServiceLocator<IShop>::Instance(), nullptr);

    // This shop lives on the stack and is passed as a plain pointer, so the locator must not
    // delete it when it is replaced.
    Shop external(3);
    korvet::ServiceLocator<IShop>::SetInstance(&external);
    EXPECT_EQ(korvet::ServiceLocator<IShop>::Instance()->Price(), 3);

    // The unique_ptr overload hands ownership to the locator, unlike the plain pointer above.
    korvet::ServiceLocator<IShop>::SetInstance(std::make_unique<Shop>(5));
    EXPECT_EQ(korvet::ServiceLocator<IShop>::Instance()->Price(), 5);
    korvet::ServiceLocator<IShop>::ResetForTests();
    EXPECT_EQ(korvet::ServiceLocator<IShop>::Instance(), nullptr);
}

} // namespace
