/*
 * Checks a record store that works directly on the engine's preference store. SaveData turns a
 * record into JSON and then Base64 under its key, and LoadData goes the other way, giving nullopt
 * when the key is absent or its text unreadable. Saves and removals are flushed at once, which the
 * tests see in SaveCount. The fixture installs an in-memory store for each test and keeps a plain
 * pointer to look inside it.
 */
#include "korvet/core/data/DataCacheLite.h"

#include "korvet/core/crypto/Base64.h"

#include "EngineTest.h"
#include "LogCapture.h"

#include "engine/core/PreferenceStore.h"

namespace {

using korvet::DataCacheLite;
using nlohmann::json;

struct ConsentRecord {
    bool accepted = false;
    int version = 0;
    bool operator==(const ConsentRecord&) const = default;
};
void to_json(json& j, const ConsentRecord& r) { j = json{{"accepted", r.accepted}, {"version", r.version}}; }
void from_json(const json& j, ConsentRecord& r)
{
    j.at("accepted").get_to(r.accepted);
    j.at("version").get_to(r.version);
}

class DataCacheLiteTest : public EngineTest {
protected:
    void ResetState() override
    {
        auto owned = std::make_unique<engine::MemoryPreferenceStore>();
        // The pointer is taken before ownership moves to the preference store; it is good only
        // while this store stays installed.
        prefs = owned.get();
        engine::PreferenceStore::Install(std::move(owned));
    }
    engine::MemoryPreferenceStore* prefs = nullptr;
};

TEST_F(DataCacheLiteTest, EveryWriteAndRemoveIsOnDiskBeforeTheCallReturns)
{
    DataCacheLite::SaveData("gdpr", ConsentRecord{true, 2});
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_EQ(korvet::Base64::DecodeToString(prefs->GetString("gdpr")), R"({"accepted":true,"version":2})");
    EXPECT_EQ(DataCacheLite::LoadData<ConsentRecord>("gdpr"), (ConsentRecord{true, 2}));

    DataCacheLite::SaveString("note", "text");
    EXPECT_EQ(prefs->SaveCount(), 2);
    EXPECT_EQ(DataCacheLite::LoadString("note"), "text");

    DataCacheLite::RemoveData("gdpr");
    EXPECT_EQ(prefs->SaveCount(), 3);
    EXPECT_FALSE(DataCacheLite::HasData("gdpr"));
}

TEST_F(DataCacheLiteTest, AbsentRecordGivesTheDefaultAndAnUnreadableOneIsKeptAside)
{
    EXPECT_EQ(DataCacheLite::LoadData<ConsentRecord>("ccpa"), std::nullopt);
    EXPECT_EQ(DataCacheLite::LoadString("ccpa"), "");

    // The first text fails as Base64. The second decodes to valid JSON, but accepted is a number
    // there and not a bool, so the conversion fails.
    for (const std::string& stored : {std::string("***"), korvet::Base64::Encode(std::string_view(R"({"accepted":1})"))}) {
        SCOPED_TRACE(stored);
        LogCapture capture;
        prefs->SetString("ccpa", stored);
        prefs->DeleteKey("ccpa.bak");   // the case before kept its own
        EXPECT_EQ(DataCacheLite::LoadData<ConsentRecord>("ccpa"), std::nullopt);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        // The raw text is moved, not copied: the backup holds it unchanged and the original key is
        // gone, so a later load finds no record instead of failing again.
        EXPECT_EQ(prefs->GetString("ccpa.bak"), stored);
        EXPECT_FALSE(prefs->HasKey("ccpa"));
    }
}

TEST_F(DataCacheLiteTest, EncodedRecordsOutsideTheStoreRoundTripAndBadTextThrows)
{
    const std::string encoded = DataCacheLite::SerializeAndEncode(ConsentRecord{true, 9});
    EXPECT_EQ(DataCacheLite::DecodeAndDeserialize<ConsentRecord>(encoded), (ConsentRecord{true, 9}));
    // "@@" fails while decoding and "[]" while converting, as an array has no named members. With
    // no stored key to set aside, the error goes to the caller.
    EXPECT_THROW(DataCacheLite::DecodeAndDeserialize<ConsentRecord>("@@"), korvet::DataCacheException);
    EXPECT_THROW(DataCacheLite::DecodeAndDeserialize<ConsentRecord>(DataCacheLite::EncodeBase64("[]")),
                 korvet::DataCacheException);
}

} // namespace
