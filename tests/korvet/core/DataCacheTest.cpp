/*
 * Checks the keyed record cache and its storage. SaveData turns a record into compact JSON, then
 * Base64, and hands it to the back-end; its last argument decides whether the id joins the key
 * list, a stored record of its own from which snapshots are built. LoadData goes the other way and
 * gives nullopt for absent, empty or unreadable values. Saving does not flush: that is left to
 * DataCacheSaver, which reacts to focus loss, pause and quit. The fixture swaps in a counting
 * back-end and resets the static state before each test.
 */
#include "korvet/core/data/DataCache.h"

#include "korvet/core/crypto/Base64.h"
#include "korvet/core/data/DataCacheSaver.h"

#include "EngineTest.h"
#include "LogCapture.h"

#include "engine/core/Application.h"
#include "engine/core/PreferenceStore.h"

#include <map>
#include <memory>

namespace {

using korvet::DataCache;
using korvet::DataCacheSerializer;
using nlohmann::json;

// The in-memory back-end, counting writes per key and saves.
struct RecordingStorage : korvet::DataCacheStorageDict {
    // Counts the write and then passes it to the base class, so later reads still find the value.
    void SetString(std::string_view key, std::string_view val) override
    {
        ++writes[std::string(key)];
        DataCacheStorageDict::SetString(key, val);
    }
    // Nothing is written anywhere; the count alone tells the tests when a flush was asked for.
    void Save() override { ++saves; }
    std::map<std::string, int> writes;
    int saves = 0;
};

struct SettingsRecord {
    bool Sound = true;
    int Volume = 0;
    double Scale = 1.0;
    std::string Name;
    bool operator==(const SettingsRecord&) const = default;
};
void to_json(json& j, const SettingsRecord& r)
{
    j = json{{"Sound", r.Sound}, {"Volume", r.Volume}, {"Scale", r.Scale}, {"Name", r.Name}};
}
void from_json(const json& j, SettingsRecord& r)
{
    j.at("Sound").get_to(r.Sound);
    j.at("Volume").get_to(r.Volume);
    j.at("Scale").get_to(r.Scale);
    j.at("Name").get_to(r.Name);
}

// A record with a polymorphic list, like a saved game's undo history.
struct BaseCommand {
    // Commands are owned and deleted through this base, which needs the virtual destructor.
    virtual ~BaseCommand() = default;
    int card = 0;
};
struct DrawCommand : BaseCommand {
    int count = 0;
};
struct FlipCommand : BaseCommand {
    bool faceUp = false;
};
void to_json(json& j, const DrawCommand& c) { j = json{{"card", c.card}, {"count", c.count}}; }
void from_json(const json& j, DrawCommand& c)
{
    j.at("card").get_to(c.card);
    j.at("count").get_to(c.count);
}
void to_json(json& j, const FlipCommand& c) { j = json{{"card", c.card}, {"faceUp", c.faceUp}}; }
void from_json(const json& j, FlipCommand& c)
{
    j.at("card").get_to(c.card);
    j.at("faceUp").get_to(c.faceUp);
}
// The unique_ptr list makes this record movable but not copyable, so it also checks that the cache
// can save a record without copying it and return one by move.
struct GameRecord {
    int score = 0;
    std::vector<std::unique_ptr<BaseCommand>> moves;
};
void to_json(json& j, const GameRecord& r) { j = json{{"score", r.score}, {"moves", DataCacheSerializer::WritePolymorphicList(r.moves)}}; }
void from_json(const json& j, GameRecord& r)
{
    j.at("score").get_to(r.score);
    r.moves = DataCacheSerializer::ReadPolymorphicList<BaseCommand>(j.at("moves"));
}

class DataCacheTest : public EngineTest {
protected:
    void ResetState() override
    {
        // The reset puts the default back-end in place again, so the recording storage has to be
        // installed after it. The type registry is emptied as well, so a test that uses commands
        // must register them itself.
        DataCache::ResetForTests();
        korvet::DataCacheSaver::ResetForTests();
        DataCacheSerializer::ResetForTests();
        auto owned = std::make_unique<RecordingStorage>();
        // Ownership goes to the cache on the next line; this pointer is for looking inside and
        // ends with that back-end.
        storage = owned.get();
        DataCache::SetStorage(std::move(owned));
    }
    // at() throws if the key is absent, so a record that was never written fails the test instead
    // of reading as empty.
    std::string StoredJson(const std::string& key) const { return korvet::Base64::DecodeToString(storage->data.at(key)); }
    void Store(const std::string& key, const std::string& jsonText) { storage->data[key] = korvet::Base64::Encode(std::string_view(jsonText)); }

    RecordingStorage* storage = nullptr;
};

TEST_F(DataCacheTest, RecordIsStoredAsBase64OfCompactUtf8JsonAndLoadsBackEqual)
{
    const SettingsRecord record{false, 7, 2.0, "Caf\xC3\xA9"};
    DataCache::SaveData("Settings", record, true);
    EXPECT_EQ(StoredJson("Settings"), "{\"Name\":\"Caf\xC3\xA9\",\"Scale\":2.0,\"Sound\":false,\"Volume\":7}");
    EXPECT_EQ(DataCache::LoadData<SettingsRecord>("Settings"), record);
    // LoadString undoes only the Base64 and returns the JSON text, without building a record from
    // it.
    EXPECT_EQ(DataCache::LoadString("Settings"), StoredJson("Settings"));
    EXPECT_EQ(storage->saves, 0); // writes stay in memory until the saver flushes
}

TEST_F(DataCacheTest, KeyListHoldsRegisteredIdsInSaveOrderWithoutDuplicates)
{
    DataCache::SaveData("Statistics", 1, true);
    DataCache::SaveData("Settings", 2, true);
    DataCache::SaveData("Statistics", 3, true);
    DataCache::SaveData("scratch", 4, false);
    // Saving Statistics again neither repeats nor moves its id, and scratch, saved without
    // registering, is not listed.
    EXPECT_EQ(StoredJson(DataCache::KeyListId), R"({"Ids":["Statistics","Settings"]})");
    // Three of the four saves register an id. The third changes nothing in the list and still
    // writes it.
    EXPECT_EQ(storage->writes[DataCache::KeyListId], 3); // rewritten by every registering save

    DataCache::RemoveData("Statistics");
    EXPECT_FALSE(DataCache::HasData("Statistics"));
    EXPECT_EQ(DataCache::GetIdsList()->Ids, std::vector<std::string>{"Settings"});

    // The count is taken before the second removal, so the check below concerns that removal
    // alone.
    const int listWrites = storage->writes[DataCache::KeyListId];
    DataCache::RemoveData("scratch"); // not registered: the list is left unwritten
    EXPECT_FALSE(DataCache::HasData("scratch"));
    EXPECT_EQ(storage->writes[DataCache::KeyListId], listWrites);
}

TEST_F(DataCacheTest, TextRecordIsAJsonStringAndEmptyStoredValueGivesTheDefault)
{
    DataCache::SaveData<std::string>("CurrentGame", "", true);
    EXPECT_EQ(storage->data["CurrentGame"], "IiI="); // Base64 of ""
    EXPECT_EQ(DataCache::LoadData<std::string>("CurrentGame"), std::string());
    DataCache::SaveData<std::string>("CurrentGame", "2024-05-01", true);
    EXPECT_EQ(StoredJson("CurrentGame"), "\"2024-05-01\"");
    EXPECT_EQ(DataCache::LoadData<std::string>("CurrentGame"), "2024-05-01");

    // A stored value with no characters counts as no record, just like an absent key. Saved text
    // cannot be mistaken for it, because its JSON quotes are always stored.
    storage->data["Settings"] = "";
    EXPECT_EQ(DataCache::LoadData<SettingsRecord>("Settings"), std::nullopt);
    EXPECT_EQ(DataCache::LoadData<SettingsRecord>("absent"), std::nullopt);
    EXPECT_EQ(DataCache::LoadString("absent"), std::nullopt);
}

TEST_F(DataCacheTest, PolymorphicListRoundTripsWithTypeTags)
{
    // Registration has to come before both the save and the load, since writing needs the tag of a
    // type and reading needs the type of a tag.
    DataCacheSerializer::RegisterType<BaseCommand, DrawCommand>("DrawCommand");
    DataCacheSerializer::RegisterType<BaseCommand, FlipCommand>("FlipCommand");
    GameRecord game;
    game.score = 40;
    auto draw = std::make_unique<DrawCommand>();
    draw->card = 12;
    draw->count = 3;
    auto flip = std::make_unique<FlipCommand>();
    flip->card = 5;
    flip->faceUp = true;
    game.moves.push_back(std::move(draw));
    game.moves.push_back(std::move(flip));
    DataCache::SaveData("Games_Normal", game, true);
    EXPECT_EQ(StoredJson("Games_Normal"),
              R"({"moves":[{"$type":"DrawCommand","card":12,"count":3},{"$type":"FlipCommand","card":5,"faceUp":true}],"score":40})");

    const std::optional<GameRecord> back = DataCache::LoadData<GameRecord>("Games_Normal");
    // ASSERT is used for the record, the size and the casts because the lines after them would
    // otherwise read through an empty optional, a missing element or a null pointer.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->moves.size(), 2u);
    const auto* backDraw = dynamic_cast<const DrawCommand*>(back->moves[0].get());
    const auto* backFlip = dynamic_cast<const FlipCommand*>(back->moves[1].get());
    ASSERT_TRUE(backDraw && backFlip);
    EXPECT_EQ(backDraw->count, 3);
    EXPECT_TRUE(backFlip->faceUp);
}

TEST_F(DataCacheTest, UnreadableRecordIsLoggedKeptAsideAndGivesTheDefault)
{
    DataCacheSerializer::RegisterType<BaseCommand, DrawCommand>("DrawCommand");
    struct Case {
        const char* what;
        std::string stored; // raw stored value
    };
    // The cases fail at different stages: tag lookup, Base64, parsing and conversion. In the last
    // one score is read first, so "x" is refused before moves is looked at.
    const Case cases[] = {
        {"unregistered type tag",
         korvet::Base64::Encode(std::string_view(R"({"moves":[{"$type":"System.Object","card":1}],"score":1})"))},
        {"not Base64", "%%%not-base64%%%"},
        {"malformed JSON", korvet::Base64::Encode(std::string_view(R"({"moves":[)"))},
        {"wrong kind of member", korvet::Base64::Encode(std::string_view(R"({"moves":7,"score":"x"})"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        storage->data["Games_Normal"] = c.stored;
        storage->data.erase("Games_Normal.bak");   // the case before kept its own
        EXPECT_FALSE(DataCache::LoadData<GameRecord>("Games_Normal").has_value());
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        // The backup is the raw stored text, not a decoded form, so nothing is lost even when the
        // Base64 itself is broken. The original key is then removed, and later loads find no
        // record.
        EXPECT_EQ(storage->data["Games_Normal.bak"], c.stored);
        EXPECT_FALSE(DataCache::HasData("Games_Normal"));
    }
}

// A record damaged again after an earlier failure keeps both copies: the backups are numbered.
TEST_F(DataCacheTest, ASecondFailureDoesNotOverwriteTheFirstBackup)
{
    // Each failed load moves the damaged text away and frees the key for the next round. The first
    // free name is taken: .bak, then .bak.1, then .bak.2.
    for (const char* stored : {"%first%", "%second%", "%third%"}) {
        storage->data["Games_Normal"] = stored;
        EXPECT_FALSE(DataCache::LoadData<GameRecord>("Games_Normal").has_value());
    }
    EXPECT_EQ(storage->data["Games_Normal.bak"], "%first%");
    EXPECT_EQ(storage->data["Games_Normal.bak.1"], "%second%");
    EXPECT_EQ(storage->data["Games_Normal.bak.2"], "%third%");
}

TEST_F(DataCacheTest, SavingAnUnregisteredTypeThrowsAndStoresNothing)
{
    GameRecord game;
    // No command type is registered in this test, so the list writer has no tag for it.
    game.moves.push_back(std::make_unique<FlipCommand>());
    EXPECT_THROW(DataCache::SaveData("Games_Normal", game, true), korvet::DataCacheException);
    // The conversion fails before storage is touched, so neither the record nor the key list
    // exists; a listed id without a record would be the result of the opposite order.
    EXPECT_FALSE(DataCache::HasData("Games_Normal"));
    EXPECT_FALSE(DataCache::HasData(DataCache::KeyListId));
}

TEST_F(DataCacheTest, SnapshotListsRegisteredRecordsInKeyListOrder)
{
    // Without a key list the snapshot is simply empty.
    EXPECT_TRUE(DataCache::GetSnapshot(false).Entries.empty());
    DataCache::SaveData("b", json{{"x", 1}}, true);
    DataCache::SaveData("a", 2, true);
    const DataCache::Snapshot snapshot = DataCache::GetSnapshot(false);
    ASSERT_EQ(snapshot.Entries.size(), 2u);
    // "b" comes first because it was saved first; the ids are not sorted.
    EXPECT_EQ(snapshot.Entries[0].Id, "b");
    EXPECT_EQ(snapshot.Entries[0].Data, R"({"x":1})");
    EXPECT_EQ(snapshot.Entries[1].Id, "a");
    // Data is the JSON of the record held as a string, so its quotes are escaped, and the number 2
    // appears as "2".
    EXPECT_EQ(DataCache::GetSnapshotString(false), R"({"Entries":[{"Data":"{\"x\":1}","Id":"b"},{"Data":"2","Id":"a"}]})");
    EXPECT_EQ(DataCache::LoadAsPrettyJson("b"), "{\n  \"x\": 1\n}");
}

TEST_F(DataCacheTest, SnapshotTextShowsRecordsThatAreNotUtf8)
{
    // The caller encodes here, since SaveString takes the value as it is to be stored. The byte
    // 0xFF is never valid in UTF-8, and the JSON library by default throws when asked to write it,
    // so the snapshot has to replace it.
    DataCache::SaveString("raw", DataCache::EncodeBase64("a\xff"), true);
    for (const bool pretty : {false, true}) {
        SCOPED_TRACE(pretty);
        std::string text;
        ASSERT_NO_THROW(text = DataCache::GetSnapshotString(pretty));
        EXPECT_NE(text.find("\"raw\""), std::string::npos);
        EXPECT_NE(text.find("a\xEF\xBF\xBD"), std::string::npos); // U+FFFD in place of the bad byte
    }
}

TEST_F(DataCacheTest, StoreReachesDiskOnFocusLossPauseAndQuitButNotOnFocusGain)
{
    DataCache::SaveData("Settings", 1, true); // creates the saver
    ASSERT_NE(korvet::DataCacheSaver::Instance(), nullptr);
    EXPECT_EQ(korvet::DataCacheSaver::Instance()->GetGameObject().GetName(), "DataCachePrefsSaver");

    // Gaining focus and resuming leave the count alone; losing focus raises it to 1 and pausing to
    // 2.
    engine::Application::NotifyFocus(true);
    EXPECT_EQ(storage->saves, 0);
    engine::Application::NotifyFocus(false);
    EXPECT_EQ(storage->saves, 1);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(storage->saves, 2);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(storage->saves, 2);

    const int beforeQuit = storage->saves;
    engine::Application::Quit();
    RunFrames(1);
    // Only some further flush is required after quitting; the exact number is left open.
    EXPECT_GT(storage->saves, beforeQuit);
}

TEST_F(DataCacheTest, DefaultBackEndIsThePreferenceStoreFlushedOnlyByTheSaver)
{
    // This drops the fixture's back-end, so storage must not be used in the rest of this test.
    DataCache::ResetForTests(); // back to the preference store
    auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
    engine::MemoryPreferenceStore* store = prefs.get();
    // The store is installed before the first save, so that both the record and the key list go to
    // it.
    engine::PreferenceStore::Install(std::move(prefs));

    DataCache::SaveData("Settings", SettingsRecord{}, true);
    EXPECT_TRUE(store->HasKey("Settings"));
    EXPECT_TRUE(store->HasKey(DataCache::KeyListId));
    // The values can already be read from the store, but nothing is flushed until the focus is
    // lost, unlike DataCacheLite, which flushes on each write.
    EXPECT_EQ(store->SaveCount(), 0);
    engine::Application::NotifyFocus(false);
    EXPECT_EQ(store->SaveCount(), 1);
}

} // namespace
