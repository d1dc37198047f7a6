#include "engine/ui/Text.h"

#include "engine/ui/CanvasGroup.h"
#include "UiTestSupport.h"

namespace engine {
namespace {

class TextTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        canvas = &MakeCanvas();
        canvas->SetScaleFactor(2.0f);
        // 200 x 50 canvas units centred on the screen: pixels (440, 350) to (840, 450).
        label = &MakeRect(canvas->GetTransform(), {0, 0}, {200, 50}, "Label").AddComponent<Text>();
        label->fontSize = 10;                   // 5 wide per character, lines 12 high
    }

    std::vector<TextRun> Draw()
    {
        DrawList list;
        UiSystem::Draw(list);
        std::vector<TextRun> runs;
        for (const auto& command : list.Commands()) {
            if (const auto* run = std::get_if<TextRun>(&command))
                runs.push_back(*run);
        }
        return runs;
    }

    Canvas* canvas = nullptr;
    Text* label = nullptr;
};

TEST_F(TextTest, FindsTheLinkUnderAScreenPoint)
{
    label->text = "Read the <link=\"rules\">rules</link> or <link=privacy>privacy</link>";
    // "Read the " is 45 units: the first link spans 45..70, the second 90..125, on the top line
    // (units 38..50 of the label's height), that is pixels 530..580 and 620..690, y 426..450.
    struct Probe {
        Vector2 screen;
        std::optional<std::string> id;
    };
    const Probe probes[] = {
        {{540, 440}, "rules"},
        {{650, 440}, "privacy"},
        {{450, 440}, std::nullopt},     // on "Read"
        {{600, 440}, std::nullopt},     // on "or"
        {{540, 400}, std::nullopt},     // below the line
        {{100, 100}, std::nullopt},     // outside the label
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.screen.x) + "," + std::to_string(p.screen.y));
        EXPECT_EQ(label->FindIntersectingLink(p.screen), p.id);
    }
}

TEST_F(TextTest, LinksFollowTheLabelWhenItMoves)
{
    label->text = "<link=a>aaaa</link>";
    EXPECT_EQ(label->FindIntersectingLink({450, 440}), "a");
    Rect(label->GetGameObject()).SetAnchoredPosition({100, 0});    // 200 pixels to the right
    EXPECT_EQ(label->FindIntersectingLink({450, 440}), std::nullopt);
    EXPECT_EQ(label->FindIntersectingLink({650, 440}), "a");
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits)
{
    struct Case {
        std::string text;
        float expected;
    };
    std::string endless;
    for (int i = 0; i < 150; ++i)
        endless += "word ";
    // 200 x 50 units, sizes 8 to 40.
    const Case cases[] = {
        {"OK", 40.0f},                          // one line of 40 is 48 high
        {"abcdefghijklmnopqrst", 20.0f},        // 20 characters of 10 in 200
        {endless, 8.0f},                        // fits at no size: the smallest
    };
    label->autoSize = true;
    label->minFontSize = 8;
    label->maxFontSize = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        label->text = c.text;
        EXPECT_FLOAT_EQ(label->UsedFontSize(), c.expected);
    }
}

TEST_F(TextTest, DrawsRunsAtPixelSizeWithTagColoursAndGroupAlpha)
{
    label->text = "a<color=#FF0000>b</color><size=200%>c</size>";
    label->color = Color{0.0f, 0.0f, 1.0f, 0.5f};
    canvas->GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    const auto runs = Draw();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FLOAT_EQ(runs[0].size, 20.0f);               // 10 units at scale 2
    EXPECT_EQ(runs[0].color, (Color{0.0f, 0.0f, 1.0f, 0.25f}));
    EXPECT_EQ(runs[1].color, (Color{1.0f, 0.0f, 0.0f, 0.25f}));   // tag colour, label and group alpha
    EXPECT_FLOAT_EQ(runs[2].size, 40.0f);
    // The runs share a baseline: the larger one's box starts higher.
    EXPECT_FLOAT_EQ(runs[0].position.x, 440.0f);
    EXPECT_FLOAT_EQ(runs[1].position.x, 450.0f);
    EXPECT_FLOAT_EQ(runs[2].position.y, 450.0f);
    EXPECT_FLOAT_EQ(runs[0].position.y, 450.0f - 19.0f);
}

TEST_F(TextTest, PlainLabelsShowTheirTags)
{
    label->richText = false;
    label->text = "<b>x</b>";
    const auto runs = Draw();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>x</b>");
}

} // namespace
} // namespace engine
