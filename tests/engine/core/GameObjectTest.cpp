/*
 * Tests of objects and components: the order of life cycle callbacks, activation through the
 * hierarchy, component lookup and the replacing of a transform. Recorder components append
 * "name.Callback" to the fixture's journal, which is compared as a whole list, so an extra or
 * missing callback fails as well as a misplaced one. Adding, enabling and activating call back at
 * once unless a build batch is open, while Start and the updates need pump.Run. Tests clear the
 * journal after their setup where only the later callbacks matter.
 */
#include "engine/core/GameObject.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class GameObjectTest : public EngineTest {};

// Looks for its sibling in Awake, which only works when both were added before Awake ran.
class Seeker : public Component {
public:
    void Awake() override { found = GetComponent<Recorder>() != nullptr; }
    bool found = false;
};

class Marker : public Component {};
class SpecialMarker : public Marker {};

// Counts how often the transform hook fires. It is also the derived type that takes the place of
// an object's plain transform.
class TaggedTransform : public Transform {
public:
    int changes = 0;

protected:
    void OnTransformChanged() override { ++changes; }
};

} // namespace

TEST_F(GameObjectTest, AwakeAndOnEnableRunWhenAddedAndStartBeforeTheFirstUpdate)
{
    GameObject& go = GameObject::Create("go");
    go.AddComponent<Recorder>(journal, "a");
    // Both callbacks ran inside AddComponent, with no frame pumped yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    pump.Run(2);
    // Start appears once, in the first of the two frames, and directly before that frame's Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                 "a.Update", "a.LateUpdate"}));
}

TEST_F(GameObjectTest, AnInactiveObjectWakesItsComponentsOnItsFirstActivation)
{
    GameObject& go = GameObject::Create("go");
    go.SetActive(false);
    go.AddComponent<Recorder>(journal, "a");
    pump.Run(1);
    // While the object is inactive, not even Awake runs, although the component is already
    // attached and a frame has passed.
    EXPECT_TRUE(journal.empty());

    go.SetActive(true);
    pump.Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(GameObjectTest, DeactivatingAParentDisablesTheSubtreeChildrenFirstAndReactivatingParentsFirst)
{
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    parent.AddComponent<Recorder>(journal, "parent");
    child.AddComponent<Recorder>(journal, "child");
    journal.clear();

    parent.SetActive(false);
    // Disabling goes from the leaves up, so a child can still rely on its parent in OnDisable.
    // Enabling below goes the other way.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "parent.OnDisable"}));
    // The child's own flag is untouched; only the state it gets from its ancestors changes. This
    // is why reactivating the parent is enough to bring it back.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());

    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
}

TEST_F(GameObjectTest, ADisabledComponentGetsNoUpdatesButStaysAwake)
{
    auto& r = GameObject::Create("go").AddComponent<Recorder>(journal, "a");
    r.SetEnabled(false);
    pump.Run(1);
    // Start is missing here: it waits for the first frame in which the component is enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_FALSE(r.IsActiveAndEnabled());

    journal.clear();
    r.SetEnabled(true);
    pump.Run(1);
    // OnEnable runs a second time but Awake does not, and the Start held back earlier comes now.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(GameObjectTest, ABuildBatchDelaysAwakeUntilEverythingIsAdded)
{
    Seeker* seeker = nullptr;
    {
        // Awake and OnEnable are held back while this object is in scope and run when it is
        // destroyed at the closing brace.
        BuildBatch batch;
        GameObject& go = GameObject::Create("go");
        // Added before the Recorder it looks for; without the batch its Awake would run now and
        // find nothing.
        seeker = &go.AddComponent<Seeker>();
        go.AddComponent<Recorder>(journal, "a");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_TRUE(seeker->found);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(GameObjectTest, AnImmediateBuildInsideABatchWakesAtOnce)
{
    BuildBatch batch;
    GameObject::Create("delayed").AddComponent<Recorder>(journal, "delayed");
    {
        // Suspends the enclosing batch for its own scope. After that scope the batch holds again,
        // as the third object shows.
        ImmediateBuild now;
        GameObject::Create("now").AddComponent<Recorder>(journal, "now");
    }
    GameObject::Create("delayed too").AddComponent<Recorder>(journal, "later");
    // Checked while the batch is still open, so neither of the delayed components may appear.
    EXPECT_EQ(journal, (std::vector<std::string>{"now.Awake", "now.OnEnable"}));
}

TEST_F(GameObjectTest, FindsComponentsOnItselfItsChildrenAndItsParents)
{
    GameObject& root = GameObject::Create("root");
    GameObject& middle = GameObject::Create("middle", &root.GetTransform());
    GameObject& leaf = GameObject::Create("leaf", &middle.GetTransform());
    auto& rootMarker = root.AddComponent<Marker>();
    auto& special = leaf.AddComponent<SpecialMarker>();
    auto& second = leaf.AddComponent<Marker>();

    EXPECT_EQ(leaf.GetComponent<Marker>(), &special);   // derived types match, in order of addition
    EXPECT_EQ(leaf.GetComponents<Marker>(), (std::vector<Marker*>{&special, &second}));
    EXPECT_EQ(leaf.GetComponent<SpecialMarker>(), &special);
    // The plain lookup stays on the object itself, even though both the parent and the child have
    // a match.
    EXPECT_EQ(middle.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(middle.GetComponentInParent<Marker>(), &rootMarker);
    EXPECT_EQ(middle.GetComponentInChildren<SpecialMarker>(), &special);
    // The search includes the root's own marker: rootMarker, special and second make three.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 3u);

    // Searches of children skip inactive objects unless the argument asks for them.
    leaf.SetActive(false);
    EXPECT_EQ(middle.GetComponentInChildren<SpecialMarker>(), nullptr);
    EXPECT_EQ(middle.GetComponentInChildren<SpecialMarker>(true), &special);
}

TEST_F(GameObjectTest, FindObjectOfTypeSeesOnlyActiveAndEnabledComponentsInCreationOrder)
{
    auto& first = GameObject::Create("a").AddComponent<Marker>();
    auto& second = GameObject::Create("b").AddComponent<Marker>();
    auto& third = GameObject::Create("c").AddComponent<Marker>();
    // Moves the third object out of the reach of scene changes; the search has to cover such
    // objects too.
    DontDestroyOnLoad(&third.GetGameObject());
    EXPECT_EQ(FindObjectOfType<Marker>(), &first);

    first.GetGameObject().SetActive(false);
    second.SetEnabled(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), &third);
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{&third}));
    // Matching goes from derived to base only: a plain Marker is no SpecialMarker.
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(), nullptr);
}

TEST_F(GameObjectTest, ADerivedTransformReplacesThePlainOneAndKeepsTheHierarchy)
{
    GameObject& parent = GameObject::Create("parent");
    GameObject& go = GameObject::Create("go", &parent.GetTransform());
    GameObject& child = GameObject::Create("child", &go.GetTransform());
    go.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    // Handles follow the component and not the object, so this one must turn empty when the plain
    // transform is replaced.
    const Handle<Transform> old(&go.GetTransform());

    // Adding a derived transform swaps the existing one instead of adding a second. Local
    // position, parent, place among the siblings and children all carry over, but pointers and
    // references to the old transform no longer hold.
    auto& replaced = go.AddComponent<TaggedTransform>();

    EXPECT_EQ(&go.GetTransform(), &replaced);
    EXPECT_FALSE(old);
    EXPECT_EQ(replaced.LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(replaced.Parent(), &parent.GetTransform());
    EXPECT_EQ(parent.GetTransform().GetChild(0), &replaced);
    EXPECT_EQ(child.GetTransform().Parent(), &replaced);
    EXPECT_EQ(go.GetComponents<Transform>().size(), 1u);

    // Compared as a difference, because the replacement itself may already have called the hook.
    const int before = replaced.changes;
    parent.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(replaced.changes, before + 1);   // a parent's move reaches the hook
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDisablesTheObject)
{
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& go = GameObject::Create("go");
    go.AddComponent<Recorder>(journal, "a");
    journal.clear();

    // The object's own active flag is not changed; the new parent alone disables it, and moving it
    // back to the top level enables it again.
    go.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable"}));
    go.GetTransform().SetParent(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}
