/*
 * Builds the mini store's object tree in code and returns its panel in a closed state. The visible
 * parts come first: a dimming background, a grid area and a scrolling row inside its view. The
 * factory, animations, initializer, layout and panel components then go onto one shared root
 * object and are given pointers to those parts, with the icon template passed as a function for
 * the factory to use. Last come the listeners, which hold handles and check them when a click or
 * an opening occurs.
 */
#include "korvet/crosspromo/MiniStore.h"

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "korvet/localization/Localization.h"

namespace korvet {

namespace {

using engine::Vector2;

engine::Image& Fill(engine::RectTransform& rect, const engine::Color& color, bool raycast)
{
    engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

// Used for children of the grid area that aren't app icons; without it the grid would place them
// in cells among the icons.
void IgnoreLayout(engine::RectTransform& rect) { rect.GetGameObject().AddComponent<engine::LayoutElement>().ignoreLayout = true; }

engine::Button& ArrowButton(const std::string& name, engine::RectTransform& content, const std::string& glyph)
{
    // Anchored to the middle of the bottom edge, so the arrow follows that edge when the panel
    // grows or shrinks.
    engine::RectTransform& rect = engine::CreateUiRect(name, &content, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, {64.0f, 28.0f});
    IgnoreLayout(rect);
    engine::Image& image = Fill(rect, {1.0f, 1.0f, 1.0f, 0.18f}, true);
    engine::Button& button = rect.GetGameObject().AddComponent<engine::Button>();
    button.targetGraphic = &image;
    engine::RectTransform& label = engine::CreateUiRect("Glyph", &rect, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Text& text = label.GetGameObject().AddComponent<engine::Text>();
    text.text = glyph;
    text.fontSize = 22.0f;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return button;
}

// One app: its icon above its name, laid out by a vertical group sized by the panel's layout.
void BuildIconButton(engine::GameObject& root)
{
    engine::RectTransform& rect = engine::EnsureRectTransform(root);
    // Matches the preferred heights below, 90 for the icon plus 30 for the name; the layout
    // resizes the button when the panel opens.
    rect.SetSizeDelta({120.0f, 120.0f});
    // Invisible, but it takes taps, so the whole cell can be pressed and not just the drawn icon.
    engine::Image& hit = Fill(rect, engine::Color::Clear(), true);
    engine::Button& button = root.AddComponent<engine::Button>();
    button.targetGraphic = &hit;
    auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
    column.childAlignment = engine::TextAnchor::UpperCenter;
    column.childControlWidth = false;
    // The group sets the children's heights from their layout elements but leaves their widths
    // alone, which is why both children carry a preferred height.
    column.childControlHeight = true;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    engine::RectTransform& iconRect = engine::CreateUiRect("Icon", &rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {90.0f, 90.0f});
    engine::Image& icon = Fill(iconRect, engine::Color::White(), false);
    icon.preserveAspect = true;
    auto& iconElement = iconRect.GetGameObject().AddComponent<engine::LayoutElement>();
    iconElement.preferredHeight = 90.0f;
    engine::RectTransform& nameRect = engine::CreateUiRect("Name", &rect, {0.0f, 1.0f}, {1.0f, 1.0f}, {}, {0.0f, 30.0f});
    engine::Text& name = nameRect.GetGameObject().AddComponent<engine::Text>();
    name.fontSize = 20.0f;
    name.autoSize = true;
    name.minFontSize = 9.0f;
    name.maxFontSize = 20.0f;
    name.alignment = engine::TextAnchor::MiddleCenter;
    name.color = {0.96f, 0.96f, 0.94f, 1.0f};
    name.raycastTarget = false;
    auto& nameElement = nameRect.GetGameObject().AddComponent<engine::LayoutElement>();
    nameElement.preferredHeight = 30.0f;
    auto& appButton = root.AddComponent<UiMiniStoreAppIconButton>();
    appButton.icon = &icon;
    appButton.button = &button;
    appButton.appName = &name;
    appButton.appNameRect = &nameRect;
    appButton.LEIcon = &iconElement;
    appButton.LEText = &nameElement;
}

} // namespace

UiMiniStoreIconsPanel& UiMiniStoreIconsPanel::BuildInScene(engine::Transform& parent)
{
    engine::BuildBatch batch;
    // Drawn over the game and its popups, one canvas unit per screen pixel.
    engine::GameObject& canvasObject = engine::CreateUiObject("CrossPromoMiniStoreCanvas", &parent);
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 30;
    engine::RectTransform& root = engine::CreateUiRect("CrossPromoMiniStore", &canvasObject.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    auto& group = root.GetGameObject().AddComponent<engine::CanvasGroup>();
    // The root covers the whole screen, so a closed store that blocked raycasts would swallow the
    // taps meant for the game. Opening has to switch both flags on for the buttons to react.
    group.blocksRaycasts = false;
    group.interactable = false;

    engine::RectTransform& background = engine::CreateUiRect("Background", &root, {0.0f, 0.0f}, {1.0f, 1.0f});
    // Taking raycasts here keeps taps beside the panel from reaching the game, and lets the
    // background's button turn them into a close.
    Fill(background, {0.0f, 0.0f, 0.0f, 0.62f}, true);
    auto& backgroundButton = background.GetGameObject().AddComponent<engine::Button>();
    backgroundButton.transition = engine::Selectable::Transition::None;
    engine::RectTransform& closeRect = engine::CreateUiRect("Close", &background, {1.0f, 1.0f}, {1.0f, 1.0f}, {-44.0f, -44.0f}, {56.0f, 56.0f});
    engine::Image& closeImage = Fill(closeRect, engine::Color::White(), true);
    closeImage.sprite = engine::TextureCache::Instance().GetSprite("UI/close");
    auto& closeButton = closeRect.GetGameObject().AddComponent<engine::Button>();
    closeButton.targetGraphic = &closeImage;

    // Both are created without a size; the layout sets it when the panel opens, as a share of the
    // content's size.
    engine::RectTransform& tapToClose = engine::CreateUiRect("TapToClose", &root, {0.5f, 0.5f}, {0.5f, 0.5f});
    engine::RectTransform& tapToCloseLandscape = engine::CreateUiRect("TapToCloseLandscape", &root, {0.5f, 0.5f}, {0.5f, 0.5f});

    engine::RectTransform& content = engine::CreateUiRect("Content", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600.0f, 300.0f});
    // Takes raycasts so that a tap between two icons ends at the panel; otherwise it would fall
    // through to the background and close the store.
    Fill(content, {0.11f, 0.16f, 0.20f, 0.97f}, true);
    auto& grid = content.GetGameObject().AddComponent<engine::GridLayoutGroup>();
    // Sits 30 above the top edge of the grid area and so moves with it. Its text is filled in on
    // opening.
    engine::RectTransform& title = engine::CreateUiRect("Title", &content, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 30.0f}, {600.0f, 48.0f});
    IgnoreLayout(title);
    engine::Text& titleText = title.GetGameObject().AddComponent<engine::Text>();
    titleText.fontSize = 32.0f;
    titleText.autoSize = true;
    titleText.maxFontSize = 32.0f;
    titleText.minFontSize = 14.0f;
    titleText.alignment = engine::TextAnchor::MiddleCenter;
    titleText.raycastTarget = false;
    engine::Button& expand = ArrowButton("ExpandArrow", content, "\u25BC");
    engine::Button& shrink = ArrowButton("ShrinkArrow", content, "\u25B2");

    engine::RectTransform& contentLandscape = engine::CreateUiRect("ContentLandscape", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600.0f, 300.0f});
    Fill(contentLandscape, {0.11f, 0.16f, 0.20f, 0.97f}, true);
    contentLandscape.GetGameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = contentLandscape.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    scroll.viewport = &contentLandscape;
    engine::RectTransform& rowRect = engine::CreateUiRect("Row", &contentLandscape, {0.0f, 0.0f}, {0.0f, 1.0f});
    // With the pivot at the left edge the row grows to the right only, and an x of 0 puts its left
    // end at the start of the view, which the layout's scroll reset relies on.
    rowRect.SetPivot({0.0f, 0.5f});
    auto& row = rowRect.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    row.childAlignment = engine::TextAnchor::MiddleLeft;
    // The row's anchors give it no width, so it takes the width its icons need; the scroll range
    // follows from that.
    rowRect.GetGameObject().AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &rowRect;
    // The layout keeps this area switched off and uses the grid area in portrait too.
    engine::RectTransform& contentPortrait = engine::CreateUiRect("ContentPortrait", &root, {0.5f, 0.5f}, {0.5f, 0.5f});

    engine::GameObject& object = root.GetGameObject();
    auto& factory = object.AddComponent<UiMiniStoreIconsPanelFactory>();
    factory.templateIconButton = BuildIconButton;
    factory.content = &content;
    // The factory gets the row, since new icons must be children of the group that arranges them;
    // the animations and the layout get the view around it.
    factory.contentLandscape = &rowRect;
    factory.contentPortrait = &contentPortrait;
    auto& animations = object.AddComponent<UiMiniStoreIconsPanelAnimations>();
    animations.content = &content;
    animations.contentLandscape = &contentLandscape;
    animations.contentPortrait = &contentPortrait;
    animations.background = &background.GetGameObject();
    auto& initializer = object.AddComponent<UiMiniStoreIconsPanelInitializer>();
    (void)initializer;
    auto& layout = object.AddComponent<UiMiniStoreIconsPanelLayout>();
    layout.gridLayoutGroup = &grid;
    layout.horizontalLayoutGroup = &row;
    layout.expandArrow = &expand;
    layout.shrinkArrow = &shrink;
    layout.content = &content;
    layout.contentLandscape = &contentLandscape;
    layout.contentPortrait = &contentPortrait;
    layout.tapToClose = &tapToClose;
    layout.tapToCloseLandscape = &tapToCloseLandscape;
    layout.background = &background;
    layout.PanelFactory = &factory;
    layout.Animations = &animations;
    auto& panel = object.AddComponent<UiMiniStoreIconsPanel>();
    panel.close = &closeButton;
    // Must be set before the layout is initialized, which subscribes to the panel's OnOpen there
    // and skips this when the pointer is null.
    layout.Panel = &panel;
    engine::Handle<UiMiniStoreIconsPanel> self(&panel);
    engine::Handle<UiMiniStoreIconsPanelLayout> layoutHandle(&layout);
    expand.onClick.Add([layoutHandle] {
        if (auto* l = layoutHandle.Get()) l->ExpandLandscape();
    });
    shrink.onClick.Add([layoutHandle] {
        if (auto* l = layoutHandle.Get()) l->ShrinkLandscape();
    });
    backgroundButton.onClick.Add([self] {
        if (auto* p = self.Get()) p->ClosePanel();
    });
    engine::Handle<engine::Text> titleHandle(&titleText);
    // The title is looked up anew at each opening, so a language change shows the next time.
    // Without a localization instance the old text stays.
    panel.OnOpen.Add([titleHandle] {
        engine::Text* label = titleHandle.Get();
        const Localization* localization = Localization::Instance();
        if (label && localization) label->text = "<b>" + localization->Get(StringIds::CPMoreGames) + "</b>";
    });
    return panel;
}

} // namespace korvet
