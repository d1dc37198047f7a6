/*
 * Picks the provider the gate works with and implements the two that can show a prompt. The test
 * provider answers inside ShowAttPopup. The editor provider opens a simulated prompt, waits for
 * one of its two buttons, and in Close reports the answer, stores that the prompt was shown and
 * takes it down.
 */
#include "korvet/privacy/att/AttProviders.h"

#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/att/EditorAttPopupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"

namespace korvet {

namespace {

// A function-local static is built on first use, so an override may be set even during static
// initialization. An empty function tests false and selects the default provider.
std::function<std::unique_ptr<IAttProvider>()>& Override()
{
    static std::function<std::unique_ptr<IAttProvider>()> factory;
    return factory;
}

} // namespace

std::unique_ptr<IAttProvider> AttProviderFactory::CreateIAttProvider()
{
    if (Override()) return Override()();
    return std::make_unique<AndroidAttProvider>();
}

void AttProviderFactory::SetOverride(std::function<std::unique_ptr<IAttProvider>()> factory) { Override() = std::move(factory); }

// ---- Test provider ------------------------------------------------------------------------------

void TestAttProvider::ShowAttPopup()
{
    ++ShowCalls;
    // Only acceptance is remembered: after a refusal IsAttAccepted stays false, so the prompt can
    // be asked for again.
    if (AcceptAttOnShow) _attAccepted = true;
    closed.Invoke(AcceptAttOnShow);
}

// ---- Editor provider ----------------------------------------------------------------------------

void from_json(const nlohmann::json& json, EditorAttProvider::Data& data)
{
    // Input that is not an object, or lacks the member, leaves false; a member that is not a
    // boolean makes get throw.
    data = EditorAttProvider::Data{};
    if (json.is_object() && json.contains("WasAttShown")) data.WasAttShown = json["WasAttShown"].get<bool>();
}

void to_json(nlohmann::json& json, const EditorAttProvider::Data& data) { json = nlohmann::json{{"WasAttShown", data.WasAttShown}}; }

EditorAttProvider::~EditorAttProvider() { Unsubscribe(); }

EditorAttPopupView* EditorAttProvider::OpenPopup() const { return _editorAttPopupView.Get(); }

bool EditorAttProvider::DoesHandleAtt() const { return Native::IsEditor() && Native::IsIos(); }

void EditorAttProvider::Initialize(bool, bool)
{
    _data = DataCacheLite::LoadData<Data>(PrefsKey).value_or(Data{});
}

void EditorAttProvider::ShowAttPopup()
{
    engine::GameObject* root = engine::Prefabs::Instantiate(EditorAttPopupPath);
    EditorAttPopupView* view = root ? root->GetComponent<EditorAttPopupView>() : nullptr;
    if (!view) {
        Logger::LogError("[EditorAttProvider] the prompt template \"EditorAttPopupCanvas\" cannot be made");
        // An object made without the view component could not be answered, so it is removed again.
        if (root) engine::Destroy(root);
        return;
    }
    // Keeps the prompt open when the scene changes before the user has answered.
    engine::DontDestroyOnLoad(root);
    _editorAttPopupView = engine::Handle<EditorAttPopupView>(view);
    // Each handler drops its own subscription and clears its token before Close, so the
    // Unsubscribe in there only has the other button left to remove.
    allowToken = view->OnAllowTracking.Add([this] {
        if (EditorAttPopupView* open = _editorAttPopupView.Get()) open->OnAllowTracking.Remove(allowToken);
        allowToken = 0;
        Close(true);
    });
    denyToken = view->OnDenyTracking.Add([this] {
        if (EditorAttPopupView* open = _editorAttPopupView.Get()) open->OnDenyTracking.Remove(denyToken);
        denyToken = 0;
        Close(false);
    });
}

// Listeners hear the answer while the prompt is still open and before it is stored. WasAttShown is
// set for a refusal too, so IsAttAccepted is true afterwards whichever button was pressed.
void EditorAttProvider::Close(bool accepted)
{
    closed.Invoke(accepted);
    _data.WasAttShown = true;
    DataCacheLite::SaveData(PrefsKey, _data);
    Unsubscribe();
    if (EditorAttPopupView* open = _editorAttPopupView.Get()) engine::Destroy(&open->GetGameObject());
    _editorAttPopupView = {};
}

void EditorAttProvider::Unsubscribe()
{
    // The view may already be gone, and its events with it; the tokens are cleared in either case.
    if (EditorAttPopupView* open = _editorAttPopupView.Get()) {
        if (allowToken) open->OnAllowTracking.Remove(allowToken);
        if (denyToken) open->OnDenyTracking.Remove(denyToken);
    }
    allowToken = denyToken = 0;
}

} // namespace korvet
