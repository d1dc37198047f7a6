/*
 * Fits the mini store's panel to the screen, in pixels, whenever the panel opens. The opening
 * event leads to one decision on orientation, button count and expand mode, which picks a portrait
 * grid, a single landscape row, an expandable landscape grid or a sideways scrolling row. The
 * landscape arrangements first run a shared step that sizes the area and stores the height share
 * their cells are computed from, so that step has to stay ahead of the cell sizes. The arrow
 * handlers later double or halve the height set here.
 */
#include "korvet/crosspromo/MiniStore.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "korvet/native/Native.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"

#include <algorithm>
#include <cmath>

namespace korvet {

namespace {

float W() { return static_cast<float>(engine::Screen::Width()); }
float H() { return static_cast<float>(engine::Screen::Height()); }

void SetShown(engine::Component* component, bool shown)
{
    if (component) component->GetGameObject().SetActive(shown);
}

int Trunc(float value) { return static_cast<int>(value); }

// A cut-out at a side leaves a safe area narrower than the screen.
bool SafeAreaNarrowerThanScreen() { return DeviceNotchUtility::LeftNotchWidth() + DeviceNotchUtility::RightNotchWidth() > 0.0f; }

} // namespace

// Can run again with a new count: the non-zero token keeps the layout from subscribing twice.
// Panel has to be set beforehand, or no opening will trigger the sizing.
void UiMiniStoreIconsPanelLayout::Initialize(int amountOfApps)
{
    currentAmountOfApps = amountOfApps;
    isLandscape = W() > H();
    if (UiMiniStoreIconsPanel* panel = Panel.Get(); panel && openToken == 0) {
        engine::Handle<UiMiniStoreIconsPanelLayout> self(this);
        openToken = panel->OnOpen.Add([self] {
            if (auto* layout = self.Get()) layout->AdaptOrientation();
        });
    }
}

void UiMiniStoreIconsPanelLayout::OnDestroy()
{
    if (UiMiniStoreIconsPanel* panel = Panel.Get(); panel && openToken) panel->OnOpen.Remove(openToken);
    openToken = 0;
}

void UiMiniStoreIconsPanelLayout::UpdateOrientation() { isLandscape = W() > H(); }

// The count comes from the live buttons, and a missing factory counts as 0. Twelve buttons in
// landscape without the expand method go to the scrolling row; nine stay in the grid, and portrait
// uses the grid for any count.
void UiMiniStoreIconsPanelLayout::AdaptOrientation()
{
    UpdateOrientation();
    // Both arrows go off first, since only the expand arrangement turns one back on; a panel left
    // expanded thus reopens collapsed.
    SetShown(expandArrow.Get(), false);
    SetShown(shrinkArrow.Get(), false);
    const int buttons = PanelFactory.Get() ? static_cast<int>(PanelFactory->LiveButtons().size()) : 0;
    if (buttons < 10 || useExpandMethod || !isLandscape) {
        SetShown(content.Get(), true);
        SetShown(contentLandscape.Get(), false);
        SetShown(contentPortrait.Get(), false);
        if (!isLandscape) {
            AdaptToPortrait();
        } else if (useExpandMethod) {
            AdaptToLandscapeExpand();
        } else {
            AdaptToLandscape();
        }
    } else {
        SetShown(content.Get(), false);
        SetShown(contentLandscape.Get(), true);
        SetShown(contentPortrait.Get(), false);
        AdaptToLandscapeScroll();
    }
}

void UiMiniStoreIconsPanelLayout::LandscapeStart(engine::RectTransform& area)
{
    BGSizeBasedOnScreenHeightPercentage =
        Native::IsTablet() ? BGSizeBasedOnScreenHeightPercentageTablet : BGSizeBasedOnScreenHeightPercentagePhone;
    PercentageOffsetFromSides =
        !SafeAreaNarrowerThanScreen() ? PercentageOffsetFromSidesNormal : PercentageOffsetFromSidesNotch;
    // The side share is taken off twice, once per edge: a 2000 wide screen with a share of 0.1
    // gives a 1600 wide area.
    area.SetSizeDelta({W() - 2.0f * PercentageOffsetFromSides * W(), BGSizeBasedOnScreenHeightPercentage * H()});
}

void UiMiniStoreIconsPanelLayout::ChangeTextSizes(float height)
{
    if (!PanelFactory.Get()) return;
    for (UiMiniStoreAppIconButton* button : PanelFactory->LiveButtons()) button->ChangeTextSize(height);
}

void UiMiniStoreIconsPanelLayout::AdaptToLandscape()
{
    engine::RectTransform* area = content.Get();
    engine::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (!area || !grid) return;
    LandscapeStart(*area);
    const engine::Vector2 size = area->SizeDelta();
    // With a height share of 0.4 on a 1000 high screen the panel is 400 high and c starts at 300.
    // In a room of 1600, four icons keep 300 and get gaps of 400 / 3, about 133; eight would need
    // 2400, so they shrink to 200 with no gap.
    float c = 0.75f * BGSizeBasedOnScreenHeightPercentage * H();
    const float room = size.x - grid->padding.left - grid->padding.right;
    const int n = std::max(currentAmountOfApps, 1);
    // The row fills the width: the cells shrink when they would not fit, the spacing is never
    // negative, and a single icon sits in the middle.
    if (c * static_cast<float>(n) > room) c = std::max(room, 0.0f) / static_cast<float>(n);
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->cellSize = {c, c};
    grid->spacing.x = n > 1 ? std::max(0.0f, (room - c * static_cast<float>(n)) / static_cast<float>(n - 1)) : 0.0f;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    if (auto* tap = tapToClose.Get()) tap->SetSizeDelta({size.x, 0.5f * size.y});
    grid->padding.top = static_cast<float>(Trunc(0.1f * size.y));
    grid->padding.bottom = 0.0f;
    ChangeTextSizes(c);
}

void UiMiniStoreIconsPanelLayout::AdaptToLandscapeExpand()
{
    engine::RectTransform* area = content.Get();
    engine::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (!area || !grid) return;
    LandscapeStart(*area);
    SetShown(expandArrow.Get(), true);
    grid->padding.bottom = 30.0f;
    const engine::Vector2 size = area->SizeDelta();
    const float c = 0.6f * BGSizeBasedOnScreenHeightPercentage * H();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 9;
    grid->cellSize = {c, c};
    // Nine columns have eight gaps, hence the 0.125; the clamp keeps the spacing from going
    // negative when the cells are too wide.
    grid->spacing.x = std::max(0.0f, (size.x - grid->padding.left - grid->padding.right - 9.0f * c) * 0.125f);
    // Sets the row pitch, cell plus spacing, to the collapsed height less half the bottom padding.
    // With a height of 400 and c at 240 the spacing is 145, so the second row starts 385 below the
    // first, about one collapsed panel further down.
    grid->spacing.y = size.y - static_cast<float>(static_cast<int>(grid->padding.bottom) / 2) - c;
    if (auto* tap = tapToClose.Get()) tap->SetSizeDelta({size.x, 0.5f * size.y});
    ChangeTextSizes(c);
}

void UiMiniStoreIconsPanelLayout::AdaptToLandscapeScroll()
{
    engine::RectTransform* area = contentLandscape.Get();
    if (!area) return;
    LandscapeStart(*area);
    const float c = 0.6f * BGSizeBasedOnScreenHeightPercentage * H();
    if (PanelFactory.Get()) {
        for (UiMiniStoreAppIconButton* button : PanelFactory->LiveButtons()) {
            // A horizontal group has no cell size as the grid has, so each button is sized on its
            // own.
            engine::EnsureRectTransform(button->GetGameObject()).SetSizeDelta({c, c});
            button->ChangeTextSize(c);
        }
    }
    if (engine::HorizontalLayoutGroup* row = horizontalLayoutGroup.Get()) {
        row->spacing = 57.5f;
        row->padding.top = 30.0f;
        row->padding.bottom = 30.0f;
    }
    if (auto* tap = tapToCloseLandscape.Get()) {
        const engine::Vector2 main = content.Get() ? content->SizeDelta() : engine::Vector2{};
        tap->SetSizeDelta({main.x, 0.5f * main.y});
    }
    StartRoutine(ScrollToStartAfterFrame());
}

engine::Routine UiMiniStoreIconsPanelLayout::ScrollToStartAfterFrame()
{
    co_await engine::EndOfFrame{};
    engine::RectTransform* area = contentLandscape.Get();
    auto* scroll = area ? area->GetGameObject().GetComponent<engine::ScrollRect>() : nullptr;
    engine::RectTransform* row = scroll ? scroll->content.Get() : nullptr;
    if (!row) co_return;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*area);
    // The row starts at the view's left edge (normalized position (0, 0)); placed directly, as the
    // view may still be at scale 0 while its opening pops it in.
    row->SetAnchoredPosition({0.0f, row->AnchoredPosition().y});
    // Ends any glide left from an earlier drag, which would carry the row away from its start
    // again.
    scroll->StopMovement();
}

void UiMiniStoreIconsPanelLayout::AdaptToPortrait()
{
    engine::RectTransform* area = content.Get();
    engine::GridLayoutGroup* grid = gridLayoutGroup.Get();
    if (!area || !grid) return;
    const float r = H() / W();
    float heightShare = BGSizeBasedOnScreenHeightPercentagePortrait;
    // The two distances are equal at 1.965: 1920 by 1080 gives 1.78 and the taller panel, 2400 by
    // 1080 gives 2.22 and the plain share.
    if (std::fabs(1.77f - r) < std::fabs(2.16f - r)) heightShare *= 1.25f;   // nearer 16:9: the taller panel
    float sideShare = PercentageOffsetFromSidesNormalPortrait;
    // Replaces both shares, so the 1.25 above has no effect on these tablets.
    if (Native::IsTablet() && Native::IsRunOnIos()) {
        heightShare = BGSizeBasedOnScreenHeightPercentagePortraitTablet;
        sideShare = PercentageOffsetFromSidesNormalPortraitTablet;
    }
    area->SetSizeDelta({W() - 2.0f * sideShare * W(), heightShare * H()});
    const engine::Vector2 size = area->SizeDelta();
    const int top = Trunc(0.05f * size.y);
    const int side = Trunc(0.03f * size.x);
    grid->padding = {static_cast<float>(side), static_cast<float>(side), static_cast<float>(top), static_cast<float>(top)};
    // Two rows share what three gaps of 5 percent leave: a 1000 high panel gives (1000 - 150) / 2
    // = 425 per cell, and a cell width of about 367.
    const float h = (size.y - 3.0f * 0.05f * size.y) * 0.5f;
    constexpr float aspect = 0.86315787f;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->cellSize = {aspect * h, h};
    grid->spacing = {std::max(0.0f, (size.x - 2.0f * static_cast<float>(side) - 3.0f * aspect * h) * 0.5f), static_cast<float>(top)};
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    if (auto* tap = tapToClose.Get()) tap->SetSizeDelta({size.x, 0.3f * size.y});
    ChangeTextSizes(h);
    // Trimmed only after top has served as the row spacing: with a top of 50, the gap between the
    // rows stays 50 while the upper padding drops to 40.
    grid->padding.top = static_cast<float>(Trunc(0.8f * static_cast<float>(top)));
    grid->padding.bottom = 0.0f;
}

// Doubles whatever height the area has now, so expanding and shrinking must alternate: 400 to 800,
// then back to 400. Swapping the arrows sees to this, as the pressed one is hidden at once.
void UiMiniStoreIconsPanelLayout::ExpandLandscape()
{
    SetShown(expandArrow.Get(), false);
    SetShown(shrinkArrow.Get(), true);
    if (engine::RectTransform* area = content.Get()) {
        const engine::Vector2 size = area->SizeDelta();
        engine::Tween::Size(*area, {size.x, 2.0f * size.y}, 0.25f).SetEase(engine::Ease::InOutCubic);
    }
    if (auto* animations = Animations.Get()) animations->OpenButtonsFromXandAbove(10);
}

void UiMiniStoreIconsPanelLayout::ShrinkLandscape()
{
    SetShown(expandArrow.Get(), true);
    SetShown(shrinkArrow.Get(), false);
    if (auto* animations = Animations.Get()) animations->CloseButtonsFromXandAbove(10);
    if (engine::RectTransform* area = content.Get()) {
        const engine::Vector2 size = area->SizeDelta();
        engine::Tween::Size(*area, {size.x, 0.5f * size.y}, 0.25f).SetEase(engine::Ease::InOutCubic);
    }
}

} // namespace korvet
