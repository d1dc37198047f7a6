#pragma once

// The debug page "Data Cloud": the cloud-save module's status, account and availability, and, once
// the cloud is available, buttons to sync, to save, load and delete a test record, and the list of
// the records with a delete button each. On Android it also signs in and out of Google Drive.

#include "korvet/playerdata/cloud/AccountStatus.h"
#include "korvet/playerdata/cloud/CloudPageModel.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace korvet {

class DataCloud;

class DataCloudPageModel : public CloudPageModel {
public:
    static constexpr const char* TestDataId = "data-cloud-test-data";

    ~DataCloudPageModel() override;
    std::string GetPageTitle() const override { return "Data Cloud"; }
    void Setup() override;
    void Update() override;

    // The store the page works on instead of the program's module (tests).
    void UseCore(DataCloud* core);
    const std::string& TestData() const { return testData; }

private:
    struct DataIdContent {
        int Text = 0;
        int Remove = 0;
    };
    DataCloud* Core() const;
    void AddFirstItems();
    void Initialize();
    void BuildList();
    void OnDataUpdated(std::vector<std::string> ids);
    void OnAccountStatusChanged(AccountStatus status);
    void Unsubscribe();

    PageTarget<DataCloud> core;
    std::string testData = "test data ";
    int testDataCounter = 1;
    bool initializedMenu = false;
    std::vector<DataIdContent> contentList;
};

} // namespace korvet
