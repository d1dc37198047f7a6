/*
 * Builds a parent that is moved, turned and scaled, and a child that starts without a parent, then
 * checks world and local values, sibling order, path lookup and scene membership as the two are
 * joined. Going from local to world applies scale, then rotation, then position. SetUp runs afresh
 * for each test, so a test may rearrange the pair freely.
 */
#include "engine/core/Transform.h"

#include "EngineTest.h"

using namespace engine;

namespace {

class TransformTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        parent = &GameObject::Create("parent").GetTransform();
        parent->SetPosition({10.0f, 0.0f, 0.0f});
        parent->SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
        parent->SetLocalScale({2.0f, 2.0f, 2.0f});
        child = &GameObject::Create("child").GetTransform();
        child->SetPosition({10.0f, 4.0f, 0.0f});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

} // namespace

TEST_F(TransformTest, WorldValuesFollowTheParentChain)
{
    child->SetParent(parent, false);
    child->SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Scaled by 2, turned 90 degrees about z (x becomes y), moved by 10 in x.
    EXPECT_EQ(child->Position(), Vector3(10.0f, 2.0f, 0.0f));
    EXPECT_EQ(child->LossyScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(child->InverseTransformPoint(child->TransformPoint({3.0f, -1.0f, 2.0f})), Vector3(3.0f, -1.0f, 2.0f));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPositionOrTheLocalOneAsAsked)
{
    struct Case {
        bool worldPositionStays;
        Vector3 expectedWorld;
    };
    // With false, (10, 4, 0) is read as a local position: scaled to (20, 8, 0), turned to (-8, 20,
    // 0), moved to (2, 20, 0).
    for (const Case& c : {Case{true, {10.0f, 4.0f, 0.0f}}, Case{false, {2.0f, 20.0f, 0.0f}}}) {
        SCOPED_TRACE(c.worldPositionStays);
        // Both cases use the same child, so it is freed and reset first; otherwise the second
        // would start from what the first left behind.
        child->SetParent(nullptr);
        child->SetPosition({10.0f, 4.0f, 0.0f});
        child->SetRotation(Quaternion::Identity());
        child->SetLocalScale({1.0f, 1.0f, 1.0f});

        child->SetParent(parent, c.worldPositionStays);
        if (!c.worldPositionStays) {
            EXPECT_EQ(child->LocalPosition(), Vector3(10.0f, 4.0f, 0.0f));
        }
        EXPECT_EQ(child->Position(), c.expectedWorld);
    }
    child->SetParent(nullptr);
    child->SetRotation(Quaternion::Identity());
    child->SetLocalScale({1.0f, 1.0f, 1.0f});
    child->SetParent(parent, true);
    // The parent is turned by 90 degrees and scaled by 2, so the child's local rotation and scale
    // must change to keep these world values.
    EXPECT_EQ(child->Rotation(), Quaternion::Identity());
    EXPECT_EQ(child->LossyScale(), Vector3(1.0f, 1.0f, 1.0f));
}

TEST_F(TransformTest, RefusesACycleAndKeepsSiblingOrder)
{
    child->SetParent(parent);
    // This would close a loop, in which a walk up the parents never ends; the call changes
    // nothing.
    parent->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);

    Transform& second = GameObject::Create("second", parent).GetTransform();
    Transform& third = GameObject::Create("third", parent).GetTransform();
    third.SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), &third);
    EXPECT_EQ(parent->GetChild(1), child);
    // The children were added as child, second, third; third moves to the front, which pushes
    // second to index 2.
    EXPECT_EQ(second.GetSiblingIndex(), 2u);
    EXPECT_EQ(parent->GetChild(3), nullptr);

    GameObject::Create("leaf", &second);
    EXPECT_EQ(parent->Find("second/leaf")->GetName(), "leaf");
    EXPECT_EQ(parent->Find("second/none"), nullptr);
}

TEST_F(TransformTest, ParentingIntoAPersistentHierarchyMovesTheObjectThere)
{
    DontDestroyOnLoad(&parent->GetGameObject());
    child->SetParent(parent);
    EXPECT_EQ(&child->GetGameObject().GetScene(), &parent->GetGameObject().GetScene());
}
