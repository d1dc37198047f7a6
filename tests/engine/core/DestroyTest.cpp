/*
 * Checks that Destroy only marks an object or component, and that the removal happens at the end
 * of the frame, when handles to it start to read null. Each test builds a few objects, calls
 * Destroy and runs one frame through the pump from EngineTest. The results are read from the
 * Recorder journal for the order of callbacks, and from handles for whether the object still
 * exists.
 */
#include "EngineTest.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

class DestroyTest : public EngineTest {};

// Destroys another object from its own OnDestroy.
class Chain : public Component {
public:
    // A handle, so Get() gives null if the other object has already gone, where a raw pointer
    // would dangle.
    Handle<GameObject> next;
    void OnDestroy() override { Destroy(next.Get()); }
};

} // namespace

TEST_F(DestroyTest, DestructionWaitsForTheEndOfTheFrameThenHandlesReadNull)
{
    GameObject& go = GameObject::Create("go");
    auto& recorder = go.AddComponent<Recorder>(journal, "a");
    const Handle<GameObject> object(&go);
    const Handle<Recorder> component(&recorder);

    Destroy(&go);
    // Until the frame ends the object is still there and only flagged, so code holding a reference
    // can go on using it during that frame.
    EXPECT_TRUE(object);
    EXPECT_TRUE(go.IsPendingDestroy());

    pump.Run(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(object.Get(), nullptr);
    // Destroyed before its first frame ran out: it still updated in that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(DestroyTest, ChildrenGoFirstEachWithOnDisableThenOnDestroy)
{
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    GameObject& grandchild = GameObject::Create("grandchild", &child.GetTransform());
    parent.AddComponent<Recorder>(journal, "parent");
    child.AddComponent<Recorder>(journal, "child");
    grandchild.AddComponent<Recorder>(journal, "grandchild");
    journal.clear();

    Destroy(&parent);
    pump.Run(1, 0.0);   // no time passes; the frame still ends with destruction
    // Start and update callbacks are left out, because this test is about the order of teardown:
    // deepest child first, and each object finished before its parent begins.
    std::erase_if(journal, [](const std::string& s) { return s.find("Update") != std::string::npos || s.find("Start") != std::string::npos; });

    EXPECT_EQ(journal, (std::vector<std::string>{"grandchild.OnDisable", "grandchild.OnDestroy", "child.OnDisable",
                                                 "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
    EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

TEST_F(DestroyTest, AComponentCanBeDestroyedAloneButNotATransform)
{
    GameObject& go = GameObject::Create("go");
    auto& recorder = go.AddComponent<Recorder>(journal, "a");
    Destroy(&recorder);
    // This request has no effect: the transform stays for as long as its object does.
    Destroy(&go.GetTransform());
    pump.Run(1);

    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    // The one component left is the transform.
    EXPECT_EQ(go.Components().size(), 1u);
    EXPECT_EQ(journal.back(), "a.OnDestroy");
}

TEST_F(DestroyTest, ANeverWokenComponentGetsNoOnDestroy)
{
    GameObject& go = GameObject::Create("go");
    // Switched off before the component is added, so Awake never runs, and without it neither
    // OnDisable nor OnDestroy is due.
    go.SetActive(false);
    go.AddComponent<Recorder>(journal, "a");
    Destroy(&go);
    pump.Run(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DestroyTest, ObjectsDestroyedDuringOnDestroyGoInTheSameFrame)
{
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    // The request to destroy the second object is made while the first is being torn down, so the
    // end-of-frame work has to pick up requests that arrive during it.
    first.AddComponent<Chain>().next = &second;
    const Handle<GameObject> secondHandle(&second);

    Destroy(&first);
    pump.Run(1);
    EXPECT_FALSE(secondHandle);
}

TEST_F(DestroyTest, ASlotReusedByANewObjectIsNotReachedThroughAnOldHandle)
{
    const Handle<GameObject> old(&GameObject::Create("old"));
    Destroy(old.Get());
    pump.Run(1);
    GameObject& fresh = GameObject::Create("fresh");
    // The old handle must stay null even if the new object was given the same slot.
    EXPECT_FALSE(old);
    EXPECT_NE(old, Handle<GameObject>(&fresh));
}
