#pragma once

// The cloud save's pages of the debug menu: "Data Cloud" everywhere, "Google Drive" on Android and
// "iCloud" on iOS. Each shows its headless page model; the model's items become the page's
// controls, laid out again whenever the model adds or removes items.

#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/playerdata/cloud/CloudPageModel.h"

#include <memory>

namespace korvet {

class CloudModelPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return model->GetPageTitle(); }
    bool ShouldCreatePage() const override { return model->ShouldCreatePage(); }
    CloudPageModel& Model() { return *model; }

protected:
    explicit CloudModelPage(std::unique_ptr<CloudPageModel> model) : model(std::move(model)) {}
    void BuildPage() override;
    void Update() override;

private:
    void Mirror();
    std::unique_ptr<CloudPageModel> model;
    bool built = false;
    int shownRevision = -1;
};

class DataCloudDebugMenu : public CloudModelPage {
public:
    DataCloudDebugMenu();
};

class AndroidDataCloudDebugMenu : public CloudModelPage {
public:
    AndroidDataCloudDebugMenu();
};

class IosDataCloudDebugMenu : public CloudModelPage {
public:
    IosDataCloudDebugMenu();
};

// Registers the three pages with the debug menu; once at start-up, before the menu is created.
void RegisterCloudDebugPages();

} // namespace korvet
