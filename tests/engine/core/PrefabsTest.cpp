/*
 * Tests of prefabs: a builder registered under a name fills a new root object, and instantiating
 * returns that object or null. Builders run inside a build batch, so components wake only after
 * the whole template stands. A builder that throws leaves neither objects nor callbacks behind.
 */
#include "engine/core/Prefabs.h"

#include <stdexcept>

#include "EngineTest.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

class PrefabsTest : public EngineTest {};

class Link : public Component {
public:
    // True only if the child and its component existed when Awake ran, although this component is
    // added before either of them.
    void Awake() override { sawChild = GetTransform().Find("Face") != nullptr && GetComponentInChildren<Recorder>() != nullptr; }
    bool sawChild = false;
};

} // namespace

TEST_F(PrefabsTest, InstantiatesUnderTheParentAndWakesOnceTheWholeTemplateIsBuilt)
{
    Prefabs::Register("Cards/Card", [this](GameObject& root) {
        root.AddComponent<Link>();
        GameObject& face = GameObject::Create("Face", &root.GetTransform());
        face.AddComponent<Recorder>(journal, "face");
        journal.push_back("built");
    });
    GameObject& table = GameObject::Create("Table");

    GameObject* card = Prefabs::Instantiate("Cards/Card", &table.GetTransform());

    ASSERT_NE(card, nullptr);
    // The root is named after the last part of the registered path.
    EXPECT_EQ(card->GetName(), "Card");
    EXPECT_EQ(card->GetTransform().Parent(), &table.GetTransform());
    EXPECT_TRUE(card->GetComponent<Link>()->sawChild);
    // "built" is the builder's last statement, so waking comes after it.
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "face.Awake", "face.OnEnable"}));
}

TEST_F(PrefabsTest, AnUnknownNameOrAFailingBuilderGivesNullAndLeavesNothingBehind)
{
    Prefabs::Register("Broken", [this](GameObject& root) {
        root.AddComponent<Recorder>(journal, "half");
        throw std::runtime_error("builder failed");
    });
    EXPECT_EQ(Prefabs::Instantiate("Missing"), nullptr);
    EXPECT_EQ(Prefabs::Instantiate("Broken"), nullptr);
    EXPECT_TRUE(journal.empty());   // the half-built root never woke
    // The root made before the exception is removed at once, without a frame being pumped.
    EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), 0u);
    EXPECT_TRUE(Prefabs::Has("Broken"));
    EXPECT_FALSE(Prefabs::Has("Missing"));
}
