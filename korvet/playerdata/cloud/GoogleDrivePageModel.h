#pragma once

// The debug page "Google Drive" (Android only): the Drive bridge's status lines, sign-in and
// sign-out, and once signed in, a test file saved, loaded, inspected and deleted on Drive.

#include "korvet/playerdata/cloud/AccountStatus.h"
#include "korvet/playerdata/cloud/CloudPageModel.h"
#include "korvet/playerdata/cloud/GoogleDriveAPI.h"

#include "engine/core/Handle.h"

#include <optional>
#include <string>

namespace korvet {

class GoogleDrive;

class GoogleDrivePageModel : public CloudPageModel {
public:
    static constexpr const char* dataFileTitle = "test-drive-data-file";

    ~GoogleDrivePageModel() override;
    std::string GetPageTitle() const override { return "Google Drive"; }
    bool ShouldCreatePage() const override;
    void Setup() override;
    void Update() override;

    void UseBridge(GoogleDrive* drive);   // instead of the program's bridge (tests)
    const std::string& TestData() const { return testData; }

private:
    GoogleDrive* Bridge() const;
    void AddFirstItems();
    void InitializeAndSignIn();
    void OnContentChange(DriveChangeContentEvent change);
    void OnAccountStatusChange(AccountStatus status);
    void OnSynchronizationFinished(PluginResult result);
    void Unsubscribe();

    PageTarget<GoogleDrive> bridge;
    std::string accountInfo;
    std::string testData = "test data ";
    int testDataId = 1;
    std::optional<std::string> accountName;
    bool initializedMenu = false;
    std::string changeContentInfo = "NONE";
};

} // namespace korvet
