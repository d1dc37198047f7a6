/*
 * Registers three small scenes whose builders create one recording object each, then loads them
 * and checks timing, order and what survives. LoadScene finishes before it returns; LoadSceneAsync
 * only queues the request, and the load and its notification come in the next pumped frame. The
 * journal shared by the recorders shows the order of the lifecycle calls. Registering has to come
 * first, since an unknown build index is refused.
 */
#include "engine/core/SceneManager.h"

#include "EngineTest.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (int index : {0, 1, 2}) {
            // The builder captures index by value because it runs after the loop has ended.
            SceneManager::Register(index, "scene" + std::to_string(index), [this, index](Scene&) {
                GameObject::Create("object of " + std::to_string(index)).AddComponent<Recorder>(journal, "s" + std::to_string(index));
            });
        }
    }
};

} // namespace

TEST_F(SceneManagerTest, TheLoadedNotificationArrivesOnALaterFrame)
{
    std::vector<std::pair<int, int>> loaded;   // build index, frame
    SceneManager::sceneLoaded.Add([&](int index) { loaded.emplace_back(index, Time::FrameCount()); });
    pump.Run(1);

    const auto operation = SceneManager::LoadSceneAsync(1);
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(loaded.empty());
    // -1 is the build index as long as no registered scene has been loaded.
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), -1);

    pump.Run(1);
    // Requested after frame 1, so build index 1 is reported in frame 2.
    EXPECT_EQ(loaded, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "scene1");
}

TEST_F(SceneManagerTest, ASubscriptionMadeRightAfterTheRequestStillHearsTheLoad)
{
    SceneManager::LoadSceneAsync(2);
    int heard = -1;
    SceneManager::sceneLoaded.Add([&](int index) { heard = index; });
    pump.Run(1);
    EXPECT_EQ(heard, 2);
}

TEST_F(SceneManagerTest, LoadingReplacesTheSceneButKeepsPersistentObjects)
{
    SceneManager::LoadScene(0);
    GameObject& kept = GameObject::Create("kept");
    GameObject& child = GameObject::Create("kept child", &kept.GetTransform());
    DontDestroyOnLoad(&child);   // keeps the whole hierarchy
    // Handles can tell whether the objects still exist; plain references can't.
    const Handle<GameObject> keptHandle(&kept);
    const Handle<GameObject> childHandle(&child);
    // Drops what loading scene 0 recorded, so that only the second load is compared.
    journal.clear();

    SceneManager::LoadScene(1);

    EXPECT_EQ(journal, (std::vector<std::string>{"s0.OnDisable", "s0.OnDestroy", "s1.Awake", "s1.OnEnable"}));
    EXPECT_TRUE(keptHandle);
    EXPECT_TRUE(childHandle);
    EXPECT_EQ(&kept.GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(&child.GetScene(), &SceneManager::PersistentScene());
    // Only the object built by scene 1 counts; kept and its child belong to the persistent scene
    // now.
    EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), 1u);
}

TEST_F(SceneManagerTest, RequestsInOneFrameLoadInOrderOnTheNextFrame)
{
    std::vector<int> loaded;
    SceneManager::sceneLoaded.Add([&](int index) { loaded.push_back(index); });
    SceneManager::LoadSceneAsync(0);
    SceneManager::LoadSceneAsync(2);
    pump.Run(1);
    EXPECT_EQ(loaded, (std::vector<int>{0, 2}));
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
}

TEST_F(SceneManagerTest, ALoadAskedForFromTheLoadedNotificationWaitsAnotherFrame)
{
    std::vector<std::pair<int, int>> loaded;
    SceneManager::sceneLoaded.Add([&](int index) {
        loaded.emplace_back(index, Time::FrameCount());
        // This request is made while frame 1 is still delivering the first load; taken up in the
        // same frame, it would be recorded as {1, 1}.
        if (index == 0) SceneManager::LoadSceneAsync(1);
    });
    SceneManager::LoadSceneAsync(0);
    pump.Run(2);
    EXPECT_EQ(loaded, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
}

TEST_F(SceneManagerTest, AnUnknownBuildIndexIsRefused)
{
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    SceneManager::LoadScene(7);
    pump.Run(1);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 0);
}

TEST_F(SceneManagerTest, ObjectsBuiltTogetherWakeAfterTheWholeSceneIsBuilt)
{
    SceneManager::Register(5, "pair", [this](Scene&) {
        GameObject::Create("first").AddComponent<Recorder>(journal, "first");
        journal.push_back("built first");
        GameObject::Create("second").AddComponent<Recorder>(journal, "second");
    });
    SceneManager::LoadScene(5);
    // "built first" stands ahead of first.Awake: inside a builder, Awake is held back until the
    // builder returns. Then the first object gets both Awake and OnEnable before the second one's
    // turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"built first", "first.Awake", "first.OnEnable", "second.Awake",
                                                 "second.OnEnable"}));
}
