/*
 * Starts the engine inside the calling process, with a file-backed store and a cloud object on it,
 * long enough to save one record.
 */
#include "tests/e2e/CloudRecords.h"

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/testing/FramePump.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/cloud/LocalCloud.h"

namespace e2e {

bool SaveCloudRecord(const std::filesystem::path& dataDir, const std::string& id, const std::string& text)
{
    engine::testing::ResetEngine();
    engine::PreferenceStore::Install(
        std::make_unique<engine::FilePreferenceStore>(dataDir / engine::FilePreferenceStore::DefaultFileName));
    engine::GameObject& object = engine::GameObject::Create("Korvet - DataCloud");
    korvet::DataCloud& cloud = object.AddComponent<korvet::DataCloud>();
    cloud.Initialize(std::make_unique<korvet::LocalCloud>());
    cloud.SaveString(id, text);
    cloud.Sync();
    // Read before the closing reset, while the store installed above is still the current one.
    // Sync comes first so that its changes reach the file too.
    const bool saved = engine::PreferenceStore::Instance().Save();
    engine::testing::ResetEngine();
    return saved;
}

} // namespace e2e
