/*
 * Keeps the ordered items of a page, together with a revision number that tells the view when to
 * lay them out again. Items are found by id or by name, and clicks run a copy of the stored
 * action. Two helpers at the end color statuses and write status lines for the pages.
 */
#include "korvet/playerdata/cloud/CloudPageModel.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/debugmenu/DebugColor.h"

#include <algorithm>

namespace korvet {

int CloudPageModel::AddText(const std::string& name, std::function<std::string()> value)
{
    ++revision;
    items.push_back(Item{nextId, ItemKind::Text, name, std::move(value), nullptr});
    // The item was stored with the current number, and the counter moves on afterwards, so ids run
    // 1, 2, 3. ClearPage does not reset it, so an old id never matches a newer item.
    return nextId++;
}

int CloudPageModel::AddLongText(const std::string& name, std::function<std::string()> value)
{
    ++revision;
    items.push_back(Item{nextId, ItemKind::LongText, name, std::move(value), nullptr});
    return nextId++;
}

int CloudPageModel::AddButton(const std::string& name, std::function<void()> onClick)
{
    ++revision;
    items.push_back(Item{nextId, ItemKind::Button, name, nullptr, std::move(onClick)});
    return nextId++;
}

void CloudPageModel::RemoveItem(int id)
{
    // An unknown id leaves the revision alone, which spares the view a needless rebuild.
    if (std::erase_if(items, [id](const Item& item) { return item.id == id; }) > 0) ++revision;
}

void CloudPageModel::ClearPage()
{
    items.clear();
    ++revision;
}

std::vector<std::string> CloudPageModel::ItemNames() const
{
    std::vector<std::string> names;
    for (const Item& item : items) names.push_back(item.name);
    return names;
}

// The pointer leads into the item vector and is valid only until items are added or removed.
const CloudPageModel::Item* CloudPageModel::Find(const std::string& name) const
{
    auto it = std::find_if(items.begin(), items.end(), [&name](const Item& item) { return item.name == name; });
    return it == items.end() ? nullptr : &*it;
}

std::string CloudPageModel::ValueOf(const std::string& name) const
{
    const Item* item = Find(name);
    // Buttons carry no value function, so they read as empty, like a name that is not found.
    return item && item->value ? item->value() : std::string();
}

bool CloudPageModel::Click(const std::string& name)
{
    const Item* item = Find(name);
    // Only the first item of that name counts: if it is a text, the click fails even when a button
    // of the same name follows.
    if (!item || item->kind != ItemKind::Button || !item->onClick) return false;
    Logger::Log(GetPageTitle() + ": button " + name);
    const std::function<void()> action = item->onClick;   // the action may change the page
    action();
    return true;
}

} // namespace korvet

namespace korvet {

bool CloudPageModel::ClickItem(int id)
{
    auto it = std::find_if(items.begin(), items.end(), [id](const Item& item) { return item.id == id; });
    if (it == items.end() || !it->onClick) return false;
    // Copied because an action that clears the page would otherwise destroy the function while it
    // runs.
    const std::function<void()> action = it->onClick;
    action();
    return true;
}

} // namespace korvet

namespace korvet {

std::string ColoredModuleStatus(ModuleStatus status)
{
    const std::string name = ToString(status);
    switch (status) {
    case ModuleStatus::Error: return DebugColorHelper::Red(name);
    case ModuleStatus::Ready: return DebugColorHelper::Green(name);
    case ModuleStatus::Initializing: return DebugColorHelper::White(name);
    default: return DebugColorHelper::Yellow(name);
    }
}

std::string WriteStatusLine(StatusLine kind, const std::string& message)
{
    switch (kind) {
    case StatusLine::Success:
        Logger::Log("OK " + message);
        return DebugColorHelper::Green("OK " + message);
    case StatusLine::Warning:
        Logger::Log("WARN " + message);
        return DebugColorHelper::Yellow("WARN " + message);
    // Leaves the switch for the code below it, so a failure is logged as an error: "sync" is
    // written and returned in red as "FAIL sync".
    case StatusLine::Fail: break;
    }
    Logger::LogError("FAIL " + message);
    return DebugColorHelper::Red("FAIL " + message);
}

} // namespace korvet
