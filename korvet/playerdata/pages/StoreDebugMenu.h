#pragma once

// The debug page "Store": the size of the catalogue and the player's coins, and one buy button per
// price entry, built once the store module is Ready.

#include "korvet/debugmenu/DebugMenuPage.h"

namespace korvet {

class Control;

class StoreDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Store"; }
    static std::string StatusText();

protected:
    void BuildPage() override;
    void OnPageShown() override;

private:
    engine::Routine WaitForStore();
    void BuildCatalogue();

    std::vector<Control*> contentList;
    engine::RoutineHandle waiting;
    bool built = false;   // the fixed rows are there, so the listed ones come after them
};

} // namespace korvet
