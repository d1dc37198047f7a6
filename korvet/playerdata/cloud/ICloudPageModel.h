#pragma once

// The debug page "iCloud" (iOS only): the iCloud bridge tried directly, without the cloud-save
// core: its start-up state, the account state, availability and the last store message, and one
// test value written, read and deleted.

#include "korvet/playerdata/cloud/CloudPageModel.h"
#include "korvet/playerdata/cloud/IosCloud.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace korvet {

class ICloudPageModel : public CloudPageModel {
public:
    static constexpr const char* dataKey = "test-drive-data-file";
    enum class Status { WaitingInitialization = 0, Initializing = 1, Ready = 2, Error = 3 };

    ~ICloudPageModel() override;
    std::string GetPageTitle() const override { return "iCloud"; }
    bool ShouldCreatePage() const override;
    void Setup() override;

    void UseBridge(IosCloud* bridge);   // instead of the program's bridge (tests)
    void Initialize();
    const std::string& TestData() const { return testData; }

    std::string GetStatus() const;
    std::string GetiCloudStatus() const;   // a state beyond the five shows as "Unknown(n)"
    std::string GetiCloudAvailable() const;
    std::string GetLastMessage() const { return lastMessage; }

private:
    IosCloud* Bridge() const;
    void Subscribe(IosCloud& cloud);
    void Unsubscribe();
    void LogSuccess(const std::string& message);
    void LogWarning(const std::string& message);
    void LogFail(const std::string& message);

    PageTarget<IosCloud> bridge;
    Status status = Status::WaitingInitialization;
    std::string lastMessage;
    std::string testData = "test data ";
    int testDataId = 1;
    IosCloudStatus iCloudStatus = IosCloudStatus::Unknown;
    std::vector<engine::EventToken> tokens;   // the handlers on the bridge's events
};

} // namespace korvet
