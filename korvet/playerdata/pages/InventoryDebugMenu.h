#pragma once

// The debug page "Inventory": the counts of the inventory module, one live row per entry, and
// buttons to set the inventory up and to clear it. The rows follow every change once the module
// exists; until then the page waits, frame by frame.

#include "korvet/core/time/DateTime.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include "engine/core/Event.h"

namespace korvet {

class Control;

class InventoryDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Inventory"; }

    static std::string StatusText();
    // The standard time-span text: [-][d.]hh:mm:ss[.fffffff].
    static std::string TimeSpanText(const TimeSpan& span);
    void UpdateList();   // rebuilds the entry rows

protected:
    void BuildPage() override;
    void OnPageShown() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForInventory();
    void Unsubscribe();

    std::vector<Control*> contentList;
    engine::EventToken changedToken = 0;
    engine::RoutineHandle waiting;
    bool built = false;   // the fixed rows are there, so the listed ones come after them
};

} // namespace korvet
