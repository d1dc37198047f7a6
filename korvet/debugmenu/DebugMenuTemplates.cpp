// The debug menu's canvas and its templates, authored in code: the menu itself (header with the
// tabs button, title and close button; the pages area; the tab list over it; the placeholder of a
// test advert), the page and tab templates and the seven item templates.
#include "korvet/debugmenu/DebugMenuSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "korvet/debugmenu/DebugMenu.h"
#include "korvet/debugmenu/DebugMenuContentsResizer.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuLook.h"
#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/debugmenu/DebugMenuTab.h"
#include "korvet/debugmenu/FpsDebugger.h"

namespace korvet {

namespace {

using engine::Vector2;
using namespace debuglook;

constexpr int CanvasSortingOrder = 900;   // over the game's canvases, under the immediate-mode layer
// The header takes this much from the top of Content, and the pages area and the tab list are
// inset by the same amount, so the three stay flush when it changes.
constexpr float HeaderHeight = 76.0f;

// A square screen counts as landscape. Create reads this while it builds, so the resolution, scale
// match and tab cell size it picks are not chosen again here when the device rotates.
bool Portrait() { return engine::Screen::Width() < engine::Screen::Height(); }

engine::RectTransform& RectOf(engine::GameObject& object) { return engine::EnsureRectTransform(object); }

// Offsets are measured from the anchors with y up, so a margin on the right or top is a negative
// max: {8, 6} and {-8, -2} in a 296 x 60 tab cell leave 280 x 52. Where both anchors lie on one
// edge the offsets give the size itself, as with 8 to 168 for the tabs button, 160 wide.
void Inset(engine::GameObject& object, Vector2 min, Vector2 max)
{
    RectOf(object).SetOffsetMin(min);
    RectOf(object).SetOffsetMax(max);
}

// A vertical list whose children take their preferred heights and the full width.
engine::VerticalLayoutGroup& Column(engine::GameObject& object, float spacing)
{
    auto& group = object.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = false;
    return group;
}

// The root is at once the clipping viewport, the drag surface and the scroll view; its one child,
// Content, holds the items and grows with them.
void BuildPageTemplate(engine::GameObject& root)
{
    RectOf(root).Stretch();
    root.AddComponent<engine::RectMask2D>();
    Fill(root, engine::Color::Clear());   // catches the drags
    auto& scroll = root.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    scroll.viewport = &RectOf(root);

    engine::GameObject& content = engine::CreateUiObject("Content", &root.GetTransform());
    engine::RectTransform& rect = RectOf(content);
    // Content hangs from the viewport's top edge: anchors and pivot are at y = 1, so when the
    // fitter makes it taller it extends downwards and the first item stays at the top. With x
    // anchors 0 and 1 and no size delta it is as wide as the viewport.
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    engine::VerticalLayoutGroup& column = Column(content, 8.0f);
    column.padding = engine::RectOffset{16.0f, 16.0f, 12.0f, 24.0f};
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &rect;

    // Items belong under Content, not under the root; this component keeps the transform so that
    // users of the template need not search for it by name.
    root.AddComponent<DebugMenuPageContent>().PageContent = &content.GetTransform();
}

void BuildTabTemplate(engine::GameObject& root)
{
    RectOf(root);
    engine::Image& face = Fill(root, ButtonFace());
    auto& toggle = root.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &face;
    engine::GameObject& mark = Area("Selected", root.GetTransform(), {0.0f, 0.0f}, {1.0f, 0.0f});
    // The anchors lie on the bottom edge, so this offset is the strip's whole height; the label's
    // bottom inset, also 6, keeps the text clear of it.
    RectOf(mark).SetOffsetMax({0.0f, 6.0f});
    engine::Image& markImage = Fill(mark, engine::Color{0.42f, 0.85f, 0.55f, 1.0f});
    markImage.raycastTarget = false;
    toggle.graphic = &markImage;
    engine::GameObject& labelObject = Area("Label", root.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(labelObject, {8.0f, 6.0f}, {-8.0f, -2.0f});
    engine::Text& label = Label(labelObject, "");
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.autoSize = true;
    label.maxFontSize = FontSize;
    label.minFontSize = 12.0f;
    // Setup switches this object off, so a tab shows its title alone unless the icon is turned on
    // afterwards.
    engine::GameObject& iconObject = Area("Icon", root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f});
    RectOf(iconObject).SetSizeDelta({44.0f, 44.0f});
    engine::Image& icon = Fill(iconObject, engine::Color::White());
    icon.preserveAspect = true;
    icon.raycastTarget = false;

    auto& tab = root.AddComponent<DebugMenuTab>();
    tab.Toggle = &toggle;
    tab.Text = &label;
    tab.Icon = &icon;
}

void BuildButtonItem(engine::GameObject& root)
{
    RectOf(root);
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredHeight = RowHeight;
    engine::Button& button = ButtonOn(root, "");
    auto& control = root.AddComponent<ButtonControl>();
    control.Button = &button;
    // Relies on ButtonOn giving the root a child named Label that holds a Text; renaming that
    // child breaks this lookup and the repeat button's.
    control.LabelText = root.GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>();
}

void BuildRepeatButtonItem(engine::GameObject& root)
{
    RectOf(root);
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredHeight = RowHeight;
    engine::Button& button = ButtonOn(root, "");
    auto& trigger = root.AddComponent<engine::EventTrigger>();
    auto& control = root.AddComponent<RepeatButtonControl>();
    control.Button = &button;
    control.trigger = &trigger;
    control.LabelText = root.GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>();
}

// The whole row is the touch area, not just the box: the toggle sits on the root, and its target
// graphic is the row's own fill.
void BuildToggleItem(engine::GameObject& root)
{
    RectOf(root);
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredHeight = RowHeight;
    engine::Image& hit = Fill(root, Bar());
    auto& toggle = root.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &hit;
    engine::GameObject& labelObject = Area("Label", root.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    // The 80 kept free on the right is for the box: 40 wide and, with a centred pivot, 40 from the
    // edge, it covers 20 to 60 and leaves a gap of 20 to the label.
    Inset(labelObject, {14.0f, 0.0f}, {-80.0f, 0.0f});
    engine::Text& label = Label(labelObject, "");
    label.autoSize = true;
    label.maxFontSize = FontSize;
    label.minFontSize = 12.0f;
    engine::GameObject& box = Area("Box", root.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f});
    RectOf(box).SetSizeDelta({40.0f, 40.0f});
    RectOf(box).SetAnchoredPosition({-40.0f, 0.0f});
    Fill(box, ButtonFace()).raycastTarget = false;
    engine::GameObject& check = Area("Check", box.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(check, {7.0f, 7.0f}, {-7.0f, -7.0f});
    engine::Image& checkImage = Fill(check, engine::Color{0.42f, 0.85f, 0.55f, 1.0f});
    checkImage.raycastTarget = false;
    toggle.graphic = &checkImage;
    auto& control = root.AddComponent<ToggleControl>();
    control.Toggle = &toggle;
    control.LabelText = &label;
}

// Both forms end in the same TextControl with a label and a value. The long form stacks them and
// takes its height from the text; the short one sets them side by side in a row of fixed height.
void BuildTextItem(engine::GameObject& root, bool longText)
{
    RectOf(root);
    engine::Text* label = nullptr;
    engine::Text* value = nullptr;
    if (longText) {
        engine::VerticalLayoutGroup& column = Column(root, 2.0f);
        column.padding = engine::RectOffset{4.0f, 4.0f, 4.0f, 4.0f};
        engine::GameObject& labelObject = engine::CreateUiObject("Label", &root.GetTransform());
        label = &Label(labelObject, "");
        label->fontStyle = engine::FontStyle::Bold;
        engine::GameObject& valueObject = engine::CreateUiObject("Value", &root.GetTransform());
        value = &Label(valueObject, "", FontSize - 4.0f);
        value->alignment = engine::TextAnchor::UpperLeft;
    } else {
        auto& element = root.AddComponent<engine::LayoutElement>();
        element.preferredHeight = RowHeight - 10.0f;
        // Label and value meet at 45% of the width, each inset by 4: in a row 600 wide they cover
        // 4 to 266 and 274 to 596. Longer text shrinks, down to 12, as the row cannot grow.
        engine::GameObject& labelObject = Area("Label", root.GetTransform(), {0.0f, 0.0f}, {0.45f, 1.0f});
        Inset(labelObject, {4.0f, 0.0f}, {-4.0f, 0.0f});
        label = &Label(labelObject, "");
        label->autoSize = true;
        label->maxFontSize = FontSize;
        label->minFontSize = 12.0f;
        engine::GameObject& valueObject = Area("Value", root.GetTransform(), {0.45f, 0.0f}, {1.0f, 1.0f});
        Inset(valueObject, {4.0f, 0.0f}, {-4.0f, 0.0f});
        value = &Label(valueObject, "");
        value->autoSize = true;
        value->maxFontSize = FontSize;
        value->minFontSize = 12.0f;
    }
    auto& control = root.AddComponent<TextControl>();
    control.LabelText = label;
    control.ValueText = value;
}

void BuildStateItem(engine::GameObject& root)
{
    RectOf(root);
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredHeight = RowHeight - 6.0f;
    engine::GameObject& labelObject = Area("Label", root.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(labelObject, {4.0f, 0.0f}, {-80.0f, 0.0f});
    engine::Text& label = Label(labelObject, "");
    engine::GameObject& lamp = Area("State", root.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f});
    RectOf(lamp).SetSizeDelta({36.0f, 36.0f});
    RectOf(lamp).SetAnchoredPosition({-40.0f, 0.0f});
    engine::Image& image = Fill(lamp, engine::Color::White());
    image.raycastTarget = false;
    auto& control = root.AddComponent<StateControl>();
    control.labelText = &label;
    control.state = &image;
}

// The option list is an ordinary child of the column, not a popup: open, it takes its height below
// the header and pushes the following items down; inactive, it takes none.
void BuildDropdown(engine::GameObject& root)
{
    RectOf(root);
    Column(root, 4.0f);
    // The first child carries the label.
    engine::GameObject& header = Row("Header", root.GetTransform());
    engine::GameObject& labelObject = Area("Label", header.GetTransform(), {0.0f, 0.0f}, {0.45f, 1.0f});
    Inset(labelObject, {4.0f, 0.0f}, {-4.0f, 0.0f});
    engine::Text& label = Label(labelObject, "");
    engine::GameObject& captionObject = Area("Caption", header.GetTransform(), {0.45f, 0.0f}, {1.0f, 1.0f});
    engine::Button& caption = ButtonOn(captionObject, "");
    engine::GameObject& options = engine::CreateUiObject("Options", &root.GetTransform());
    engine::VerticalLayoutGroup& list = Column(options, 4.0f);
    list.padding = engine::RectOffset{120.0f, 0.0f, 0.0f, 0.0f};
    options.SetActive(false);

    auto& control = root.AddComponent<DropdownControl>();
    control.LabelText = &label;
    control.Caption = &caption;
    control.OptionsRoot = &options.GetTransform();
    // The click handler holds a handle, not the reference, so a click that comes after the control
    // is destroyed finds null and does nothing.
    engine::Handle<DropdownControl> self(&control);
    caption.onClick.Add([self] {
        if (DropdownControl* dropdown = self.Get()) dropdown->SetOpen(!dropdown->IsOpen());
    });
}

} // namespace

// Has to run before a page, tab or item is made from these names. Create calls it just when it
// really builds the menu. The two text templates share one builder and differ in the flag their
// lambdas pass.
void DebugMenuSystem::RegisterTemplates()
{
    engine::Prefabs::Register(PageTemplate, BuildPageTemplate);
    engine::Prefabs::Register(TabTemplate, BuildTabTemplate);
    engine::Prefabs::Register(ButtonItemTemplate, BuildButtonItem);
    engine::Prefabs::Register(RepeatButtonItemTemplate, BuildRepeatButtonItem);
    engine::Prefabs::Register(ToggleItemTemplate, BuildToggleItem);
    engine::Prefabs::Register(TextItemTemplate, [](engine::GameObject& root) { BuildTextItem(root, false); });
    engine::Prefabs::Register(LongTextTemplate, [](engine::GameObject& root) { BuildTextItem(root, true); });
    engine::Prefabs::Register(StateTemplate, BuildStateItem);
    engine::Prefabs::Register(DropdownTemplate, BuildDropdown);
}

// Later siblings draw over earlier ones, so the order of the Area calls under Content is also the
// stacking order: pages, then the tab list, then the placeholder. The batch lasts until the
// return, by which time the system's fields are set.
DebugMenuSystem& DebugMenuSystem::Create()
{
    if (DebugMenuSystem* existing = Instance()) return *existing;
    RegisterTemplates();
    engine::BuildBatch batch;   // the system wakes once its parts are wired

    engine::GameObject& root = engine::CreateUiObject("DebugMenuSystem");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = CanvasSortingOrder;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Portrait fits the width and landscape the height, and the other axis absorbs the difference
    // in shape. A 1080 x 1920 screen is scaled by 1080 / 640 = 1.6875, which gives a canvas 640
    // wide and about 1138 high.
    scaler.referenceResolution = Portrait() ? Vector2{640.0f, 1136.0f} : Vector2{1350.0f, 760.0f};
    scaler.matchWidthOrHeight = Portrait() ? 0.0f : 1.0f;

    engine::GameObject& content = Area("Content", root.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Fill(content, Background());   // takes every touch meant for the game below
    content.AddComponent<DebugMenuContentsResizer>();

    engine::GameObject& header = Area("Header", content.GetTransform(), {0.0f, 1.0f}, {1.0f, 1.0f});
    RectOf(header).SetOffsetMin({0.0f, -HeaderHeight});
    Fill(header, Bar());
    engine::GameObject& tabsButtonObject = Area("TabsButton", header.GetTransform(), {0.0f, 0.0f}, {0.0f, 1.0f});
    Inset(tabsButtonObject, {8.0f, 8.0f}, {168.0f, -8.0f});
    engine::Button& tabsButton = ButtonOn(tabsButtonObject, "Tabs");
    engine::GameObject& titleObject = Area("Title", header.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(titleObject, {180.0f, 0.0f}, {-90.0f, 0.0f});
    engine::Text& title = Label(titleObject, "", FontSize + 4.0f);
    title.alignment = engine::TextAnchor::MiddleCenter;
    title.fontStyle = engine::FontStyle::Bold;
    title.autoSize = true;
    title.maxFontSize = FontSize + 4.0f;
    engine::GameObject& closeObject = Area("CloseButton", header.GetTransform(), {1.0f, 0.0f}, {1.0f, 1.0f});
    Inset(closeObject, {-80.0f, 8.0f}, {-8.0f, -8.0f});
    engine::Button& closeButton = ButtonOn(closeObject, "X");

    engine::GameObject& pagesArea = Area("Pages", content.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(pagesArea, {0.0f, 0.0f}, {0.0f, -HeaderHeight});

    engine::GameObject& tabsContent = Area("Tabs", content.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(tabsContent, {0.0f, 0.0f}, {0.0f, -HeaderHeight});
    Fill(tabsContent, engine::Color{0.05f, 0.06f, 0.08f, 1.0f});
    engine::GameObject& tabsGrid = Area("List", tabsContent.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    Inset(tabsGrid, {12.0f, 12.0f}, {-12.0f, -12.0f});
    auto& grid = tabsGrid.AddComponent<engine::GridLayoutGroup>();
    // Two columns in portrait: 640 less the margins leaves 616, and two cells with their gap need
    // 600. Four in landscape: 1350 leaves 1326, four cells need 1104 and five would need 1382.
    grid.cellSize = Portrait() ? Vector2{296.0f, 60.0f} : Vector2{270.0f, 60.0f};
    grid.spacing = {8.0f, 8.0f};

    engine::GameObject& mrec = Area("MrecPlaceholder", content.GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f});
    RectOf(mrec).SetSizeDelta({300.0f, 250.0f});
    RectOf(mrec).SetAnchoredPosition({0.0f, 140.0f});
    // It lies above the open page and the tab list, so it has to let touches through to them.
    Fill(mrec, engine::Color{1.0f, 1.0f, 1.0f, 0.15f}).raycastTarget = false;

    // On the root, not in Content, so that closing the menu does not switch it off.
    auto& fps = root.AddComponent<FpsDebugger>();

    // Also on the root: Content is inactive while the menu is closed, and the system has to go on
    // receiving updates then.
    auto& system = root.AddComponent<DebugMenuSystem>();
    system.Content = &content;
    system.Title = &title;
    system.MrecPlaceholder = &RectOf(mrec);
    system.TabsButton = &tabsButton;
    system.CloseButton = &closeButton;
    system.PagesRoot = &pagesArea.GetTransform();
    // The inner list with the grid, so that tabs placed here fall into cells; TabsContent is the
    // panel around it.
    system.TabsRoot = &tabsGrid.GetTransform();
    system.TabsContent = &tabsContent;
    system.Fps = &fps;
    root.AddComponent<DebugMenu>();
    return system;
}

} // namespace korvet
