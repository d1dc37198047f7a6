/*
 * Checks how providers are looked up: themes by screen orientation, card faces by suit and rank,
 * sprites by language. The directory tests install their own source, which is called when the
 * directory is first requested, so it must be set before Instance or Resource is used and reset
 * afterwards. The last two tests fill plain objects and need no directory.
 */
#include "game/view/themes/CardFaceSpritesProvider.h"
#include "game/view/themes/LocalisedSpritesProvider.h"
#include "game/view/themes/SolitaireProviders.h"

#include <gtest/gtest.h>

namespace {

using namespace solitaire;

// Lets the tests walk a table of raw orientation values.
engine::ScreenOrientation Orientation(int value) { return static_cast<engine::ScreenOrientation>(value); }

class ProviderLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Six separate objects are made, so comparing addresses shows which one was picked. The
        // directory is handed over as its base type, and Instance has to recognise the derived
        // one.
        SolitaireProviders::SetSource([] {
            auto d = std::make_unique<SolitaireProviders>();
            d->BackgroundThemeProvider_Portrait = std::make_unique<BackgroundThemeProvider>();
            d->BackgroundThemeProvider_Landscape = std::make_unique<BackgroundThemeProvider>();
            d->CardBackThemeProvider_Portrait = std::make_unique<CardBackThemeProvider>();
            d->CardBackThemeProvider_Landscape = std::make_unique<CardBackThemeProvider>();
            d->CardFaceThemeProvider_Portrait = std::make_unique<CardFaceThemeProvider>();
            d->CardFaceThemeProvider_Landscape = std::make_unique<CardFaceThemeProvider>();
            return std::unique_ptr<GameProviders>(std::move(d));
        });
    }
    void TearDown() override { SolitaireProviders::ResetForTests(); }
};

// Values 0 and 1 give the portrait provider and 2, 3 and 4 the landscape one, alike for
// backgrounds, card backs and card faces.
TEST_F(ProviderLookupTest, OnlyUnknownAndPortraitSelectThePortraitProviders)
{
    SolitaireProviders* d = SolitaireProviders::Instance();
    ASSERT_TRUE(d);
    struct Case {
        int orientation;
        bool portrait;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.orientation);
        const auto o = Orientation(c.orientation);
        EXPECT_EQ(BackgroundThemeProvider::Resource(o),
                  c.portrait ? d->BackgroundThemeProvider_Portrait.get() : d->BackgroundThemeProvider_Landscape.get());
        EXPECT_EQ(CardBackThemeProvider::Resource(o),
                  c.portrait ? d->CardBackThemeProvider_Portrait.get() : d->CardBackThemeProvider_Landscape.get());
        EXPECT_EQ(CardFaceThemeProvider::Resource(o),
                  c.portrait ? d->CardFaceThemeProvider_Portrait.get() : d->CardFaceThemeProvider_Landscape.get());
    }
}

// A plain GameProviders is refused and not kept, so Instance and Resource each ask the source
// again, which makes two requests. Once ready is set, the third request yields a usable directory;
// that one is kept, and the last Instance call leaves the count at 3.
TEST_F(ProviderLookupTest, ADirectoryOfAnotherKindIsNotTakenAndIsAskedForAgain)
{
    int asked = 0;
    bool ready = false;
    SolitaireProviders::SetSource([&]() -> std::unique_ptr<GameProviders> {
        ++asked;
        if (!ready)
            return std::make_unique<GameProviders>();
        return std::make_unique<SolitaireProviders>();
    });
    EXPECT_EQ(SolitaireProviders::Instance(), nullptr);
    EXPECT_EQ(BackgroundThemeProvider::Resource(Orientation(1)), nullptr);
    EXPECT_EQ(asked, 2);
    ready = true;
    SolitaireProviders* found = SolitaireProviders::Instance();
    EXPECT_TRUE(found);
    EXPECT_EQ(SolitaireProviders::Instance(), found);
    EXPECT_EQ(asked, 3);
}

// Suits are passed from 1 and ranks from 0, while the stored names count both from 1. GetSprite(2,
// 9) therefore reads list 1, position 9, and finds "2/10".
TEST(CardFaceSpritesProvider, FindsFacesBySuitValueAndRankIndex)
{
    CardFaceSpritesProvider faces;
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r)
            faces.SuitCards[s].Cards.push_back(std::to_string(s + 1) + "/" + std::to_string(r));
    EXPECT_EQ(faces.GetSprite(1, 0), "1/1");     // ace of hearts
    EXPECT_EQ(faces.GetSprite(4, 12), "4/13");   // king of diamonds
    EXPECT_EQ(faces.GetSprite(2, 9), "2/10");
    // These pairs lie just outside each end of the suit and rank ranges and must give an empty
    // name instead of an out-of-range read.
    for (auto [suit, value] : {std::pair{0, 0}, {5, 0}, {1, -1}, {1, 13}})
        EXPECT_EQ(faces.GetSprite(suit, value), "") << suit << " " << value;
}

// French is listed twice and the first entry wins. Japanese is not listed, so the English entry at
// index 1 is used; when the fallback is not listed either, the result is null and a caller has to
// check for it.
TEST(LocalisedSpritesProvider, FallsBackToTheFallbackLanguageThenToNothing)
{
    LocalisedSpritesProvider provider;
    // The lookups return pointers into this vector, so it gets its full size first and must not
    // grow while they are in use.
    provider.sprites.resize(3);
    provider.sprites[0].language = "French";
    provider.sprites[1].language = "English";
    provider.sprites[2].language = "French";
    EXPECT_EQ(provider.GetSprites("French", "English"), &provider.sprites[0]);
    EXPECT_EQ(provider.GetSprites("Japanese", "English"), &provider.sprites[1]);
    EXPECT_EQ(provider.GetSprites("Japanese", "German"), nullptr);
}

} // namespace
