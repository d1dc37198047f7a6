#pragma once

// A headless page of the debug menu for the cloud pages: its items in order (one-line texts,
// multi-line texts, buttons), text values read again every frame while the page is shown. The menu
// shows the page and calls Setup once and Update every frame; tests drive it directly.

#include <functional>
#include <string>
#include <vector>

namespace korvet {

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
