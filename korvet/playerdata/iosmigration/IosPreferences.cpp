/*
 * Reads saved iOS preferences and passes them to import code one key at a time. The device reader
 * forwards to NativeIos, while the mock answers from in-memory maps filled by GetData.
 * BaseiOSMigration works through its PreferencesSystem pointer, which may be null, and hands each
 * value to an OnMigrate hook before optionally deleting the key. The date helpers turn Unix
 * seconds and yyyyMMdd text into DateTime values of unspecified kind.
 */
#include "korvet/playerdata/iosmigration/IosPreferences.h"

#include "korvet/native/Native.h"
#include "korvet/native/NativeIos.h"

#include <stdexcept>

namespace korvet {

// ---- Device reader ----------------------------------------------------------------------------------------

bool NativeiOSPrefsSystem::HasKey(const std::string& key) { return NativeIos::HasPreferenceSavedDataForKey(key); }
void NativeiOSPrefsSystem::RemoveKey(const std::string& key) { NativeIos::RemovePreferenceData(key); }
std::optional<double> NativeiOSPrefsSystem::GetPreferenceDouble(const std::string& key) { return NativeIos::GetPreferenceDouble(key); }
std::optional<int> NativeiOSPrefsSystem::GetPreferenceInt(const std::string& key) { return NativeIos::GetPreferenceInt(key); }
std::optional<bool> NativeiOSPrefsSystem::GetPreferenceBool(const std::string& key) { return NativeIos::GetPreferenceBool(key); }
std::optional<std::string> NativeiOSPrefsSystem::GetPreferenceString(const std::string& key) { return NativeIos::GetPreferenceString(key); }
std::vector<std::string> NativeiOSPrefsSystem::GetDispatchedCustomEvents() { return NativeIos::GetDispatchedCustomEvents(); }

// Returns null on other platforms, so callers must check the result. On iOS the caller owns the
// new reader.
std::unique_ptr<IiOSNativeSystemPreferences> FactoryPrefsIosSystem::CreatePrefsSystemForThisPlatform()
{
    if (!Native::IsRunOnIos()) return nullptr;
    return std::make_unique<NativeiOSPrefsSystem>();
}

// ---- Test double -----------------------------------------------------------------------------------------------

namespace {
const std::vector<std::string>& SampleEvents()
{
    // Built on the first call and then shared; GetDispatchedCustomEvents returns a copy, so
    // callers cannot alter it.
    static const std::vector<std::string> events{
        "evt_LD3_OpenAppD5",      "evt_LD4_OpenAppD10",  "evt_OpenAppD1",          "evt_OpenAppD2",
        "evt_OpenAppD3",          "evt_OpenAppD5",       "evt_OpenAppD7",          "evt_OpenAppD10",
        "evt_OpenAppD15",         "evt_OpenAppD20",      "evt_OpenAppD25",         "evt_OpenAppD30",
        "evt_EGS1_LimitD1",       "evt_EGS2_LimitD1",    "evt_EGS2_LimitD2",       "evt_EGS1_LimitD2",
        "event_5EndGame_BeforeD8", "evt_EGS5_LimitD8",   "evt_MP30_LimitD2",       "evt_LD2_IR75_LimitD2",
        "evt_LD6_IR75_LimitD8",   "evt_IR75_LimitM60",   "evt_IR5_LimitM60",       "evt_EGS6_LimitD2",
        "L2_LimitD2",             "evt_L5_IR75_LimitD10", "evt_L2_IR75_LimitD3",   "evt_L2_IR75_LimitD5",
        "evt_LD2_IR01_LimitD2",   "evt_LD5_IR75_AR75_LimitM120", "evt_LD5_L7_MP60_LimitD11", "evt_L2_EGS6_LimitD2",
        "evt_L2_MP30_LimitD2",    "evt_L2_IR75_LimitD2", "evt_MP45_LimitD2",
    };
    return events;
}

// Uses find() because operator[] would insert the missing key and make HasKey report it from then
// on. A stored 0 or false still comes back as a value, distinct from nullopt.
template <class Map> auto Lookup(const Map& map, const std::string& key) -> std::optional<typename Map::mapped_type>
{
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}
} // namespace

// Each mock gets its own copy of the sample data, so removing keys from one does not affect
// another.
MockiOSPrefsSystem::MockiOSPrefsSystem() : data(IosMigrationUtility::GetData()) {}

bool MockiOSPrefsSystem::HasKey(const std::string& key)
{
    // The literal key is reported as present even when no map holds it, and stays so after
    // RemoveKey.
    return key == "KVCEsDE" || data.Booleans.count(key) || data.Integers.count(key) || data.Doubles.count(key) || data.Strings.count(key);
}

// The same key may sit in several typed maps, so it is erased from all four; otherwise HasKey
// could still find it. Erasing an absent key does nothing.
void MockiOSPrefsSystem::RemoveKey(const std::string& key)
{
    data.Booleans.erase(key);
    data.Integers.erase(key);
    data.Doubles.erase(key);
    data.Strings.erase(key);
}

std::optional<double> MockiOSPrefsSystem::GetPreferenceDouble(const std::string& key) { return Lookup(data.Doubles, key); }
std::optional<int> MockiOSPrefsSystem::GetPreferenceInt(const std::string& key) { return Lookup(data.Integers, key); }
std::optional<bool> MockiOSPrefsSystem::GetPreferenceBool(const std::string& key) { return Lookup(data.Booleans, key); }
std::optional<std::string> MockiOSPrefsSystem::GetPreferenceString(const std::string& key) { return Lookup(data.Strings, key); }
std::vector<std::string> MockiOSPrefsSystem::GetDispatchedCustomEvents() { return SampleEvents(); }

// ---- Import base ------------------------------------------------------------------------------------------------

bool BaseiOSMigration::HasKey(const std::string& key) { return PreferencesSystem && PreferencesSystem->HasKey(key); }

void BaseiOSMigration::RemoveKey(const std::string& key)
{
    // Without a preferences system there is nothing to delete, so the call is ignored.
    if (PreferencesSystem) PreferencesSystem->RemoveKey(key);
}

std::optional<double> BaseiOSMigration::GetDoubleKey(const std::string& key)
{
    // With no preferences system the answer is nullopt, just as the mock answers for a missing
    // key, so a hook cannot tell the two apart.
    return PreferencesSystem ? PreferencesSystem->GetPreferenceDouble(key) : std::nullopt;
}

std::optional<int> BaseiOSMigration::GetIntKey(const std::string& key)
{
    return PreferencesSystem ? PreferencesSystem->GetPreferenceInt(key) : std::nullopt;
}

std::optional<bool> BaseiOSMigration::GetBoolKey(const std::string& key)
{
    return PreferencesSystem ? PreferencesSystem->GetPreferenceBool(key) : std::nullopt;
}

std::optional<std::string> BaseiOSMigration::GetStringKey(const std::string& key)
{
    // Differs from the other getters: with no preferences system the result is an empty string
    // that is present, not nullopt.
    return PreferencesSystem ? PreferencesSystem->GetPreferenceString(key) : std::optional<std::string>(std::string());
}

// The hook is called even when no value was found, so overrides must handle nullopt. The key is
// deleted only after the hook returns; if the hook throws, the saved value stays and can be read
// again. The int, bool and string versions follow the same order.
void BaseiOSMigration::MigrateDoubleKey(const std::string& key, bool deleteKey)
{
    OnMigrateDoubleKey(key, GetDoubleKey(key));
    if (deleteKey) RemoveKey(key);
}

void BaseiOSMigration::MigrateIntKey(const std::string& key, bool deleteKey)
{
    OnMigrateIntKey(key, GetIntKey(key));
    if (deleteKey) RemoveKey(key);
}

void BaseiOSMigration::MigrateBoolKey(const std::string& key, bool deleteKey)
{
    OnMigrateBoolKey(key, GetBoolKey(key));
    if (deleteKey) RemoveKey(key);
}

void BaseiOSMigration::MigrateStringKey(const std::string& key, bool deleteKey)
{
    // With no preferences system the hook still receives a value, an empty string, so testing for
    // nullopt alone does not detect that case.
    OnMigrateStringKey(key, GetStringKey(key));
    if (deleteKey) RemoveKey(key);
}

// ---- Formats -----------------------------------------------------------------------------------------------------

DateTime IosMigrationUtility::ParseFrom1970(long long unixTimeStamp)
{
    // Counts seconds from 1970-01-01 UTC: 86400 gives 1970-01-02 00:00. The cast to double is
    // exact for whole numbers up to 2^53.
    DateTime utc = DateTime::FromUnixSeconds(static_cast<double>(unixTimeStamp));
    // Changes only the label; the date and time still read as UTC.
    utc.Kind = DateTimeKind::Unspecified;
    return utc;
}

// Accepts exactly eight digits forming a real calendar date and throws invalid_argument for
// anything else. "20190918" splits into 2019, 09 and 18, giving midnight on that day.
DateTime IosMigrationUtility::ParseFromYyyyMmDd(const std::string& value)
{
    // Needed before std::stoi, which would accept a leading space or sign and ignore trailing
    // letters. The fixed length also keeps the substr calls in range.
    const bool digits = value.size() == 8 && value.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) throw std::invalid_argument("'" + value + "' is not a date of the form yyyyMMdd");
    const int year = std::stoi(value.substr(0, 4));
    const int month = std::stoi(value.substr(4, 2));
    const int day = std::stoi(value.substr(6, 2));
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes the table, and || stops at the first failure.
    // "20200229" passes with 28 + 1 days, while "20190229" throws.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days[month - 1] + (month == 2 && leap ? 1 : 0))
        throw std::invalid_argument("'" + value + "' is not a valid date");
    DateTime date = DateTime::Utc(year, month, day);
    date.Kind = DateTimeKind::Unspecified;
    return date;
}

// Builds a fresh sample set on each call, with values in the integer, string and double maps so
// those typed getters each have something to find. No Booleans are filled, so GetPreferenceBool on
// a new mock gives nullopt for every key.
MockiOSPrefsSystem::Data IosMigrationUtility::GetData()
{
    MockiOSPrefsSystem::Data data;
    for (const char* key : {"KVApStNOK", "KVApStNdpK", "KVApStmpk", "KVApStNGSK", "KVApStNGFK"}) data.Integers[key] = 1;
    // Uses the eight-digit text form that ParseFromYyyyMmDd accepts.
    data.Strings["KVApStLDOk"] = "20190918";
    data.Doubles["KVApStIDk"] = 1568735559.0;
    data.CustomEventsValues = SampleEvents();
    return data;
}

} // namespace korvet
