#pragma once

// A headless page of the debug menu for the cloud pages: its items in order (one-line texts,
// multi-line texts, buttons), text values read again every frame while the page is shown. The menu
// shows the page and calls Setup once and Update every frame; tests drive it directly.

#include "korvet/core/modules/ModuleStatus.h"

#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace korvet {

// The object a page works on: the one given (tests), else the program's instance of T.
template <class T> class PageTarget {
public:
    void Use(T* given)
    {
        handle = engine::Handle<T>(given);
        useProgram = given == nullptr;
    }
    T* Get() const
    {
        if (T* given = handle.Get()) return given;
        return useProgram ? T::Instance() : nullptr;
    }

private:
    engine::Handle<T> handle;
    bool useProgram = true;
};

// A back-end or bridge status by name: Error red, Ready green, Initializing white, others yellow.
std::string ColoredModuleStatus(ModuleStatus status);

// The status lines of the cloud's bridges and pages: "OK ", "WARN " or "FAIL " before the message,
// written to the log (failures as errors) and returned in green, yellow or red.
enum class StatusLine { Success, Warning, Fail };
std::string WriteStatusLine(StatusLine kind, const std::string& message);

class CloudPageModel {
public:
    enum class ItemKind { Text, LongText, Button };
    struct Item {
        int id = 0;
        ItemKind kind = ItemKind::Text;
        std::string name;
        std::function<std::string()> value;   // texts
        std::function<void()> onClick;        // buttons
    };

    virtual ~CloudPageModel() = default;
    virtual std::string GetPageTitle() const = 0;
    virtual bool ShouldCreatePage() const { return true; }
    virtual void Setup() = 0;      // when the page is first shown
    virtual void Update() {}       // every frame while it is shown

    int AddText(const std::string& name, std::function<std::string()> value);
    int AddLongText(const std::string& name, std::function<std::string()> value);
    int AddButton(const std::string& name, std::function<void()> onClick);
    void RemoveItem(int id);       // an id that is not on the page is ignored
    void ClearPage();

    const std::vector<Item>& Items() const { return items; }
    std::vector<std::string> ItemNames() const;
    // ---- Tests and the menu's view ----
    const Item* Find(const std::string& name) const;   // the first item of that name
    std::string ValueOf(const std::string& name) const;
    bool Click(const std::string& name);                // false when there is no such button
    bool ClickItem(int id);
    int Revision() const { return revision; }           // changes whenever items are added or removed

private:
    std::vector<Item> items;
    int nextId = 1;
    int revision = 0;
};

} // namespace korvet
