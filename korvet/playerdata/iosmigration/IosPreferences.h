#pragma once

// Reading the older native iOS app's stored preferences for one-shot imports: the reader
// interface, its device form over the iOS bridge, the factory that picks it, a test double with a
// fixed sample set, the base of an import, and the parsers of the older app's date formats.
// Outside iOS devices there is no reader, so every query answers absent and an import finds nothing.

#include "korvet/core/time/DateTime.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class IiOSNativeSystemPreferences {
public:
    virtual ~IiOSNativeSystemPreferences() = default;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void RemoveKey(const std::string& key) = 0;
    virtual std::optional<double> GetPreferenceDouble(const std::string& key) = 0;
    virtual std::optional<int> GetPreferenceInt(const std::string& key) = 0;
    virtual std::optional<bool> GetPreferenceBool(const std::string& key) = 0;
    virtual std::optional<std::string> GetPreferenceString(const std::string& key) = 0;
    virtual std::vector<std::string> GetDispatchedCustomEvents() = 0;   // events the older app sent
};

// The device reader over the iOS bridge (NativeIos); only ever made on an iOS device.
class NativeiOSPrefsSystem : public IiOSNativeSystemPreferences {
public:
    bool HasKey(const std::string& key) override;
    void RemoveKey(const std::string& key) override;
    std::optional<double> GetPreferenceDouble(const std::string& key) override;
    std::optional<int> GetPreferenceInt(const std::string& key) override;
    std::optional<bool> GetPreferenceBool(const std::string& key) override;
    std::optional<std::string> GetPreferenceString(const std::string& key) override;
    std::vector<std::string> GetDispatchedCustomEvents() override;
};

class FactoryPrefsIosSystem {
public:
    // A NativeiOSPrefsSystem on an iOS device; null in every other build and run (this one too).
    static std::unique_ptr<IiOSNativeSystemPreferences> CreatePrefsSystemForThisPlatform();
};

class MockiOSPrefsSystem : public IiOSNativeSystemPreferences {
public:
    struct Data {
        std::optional<std::string> CustomEventsKey;
        std::vector<std::string> CustomEventsValues;
        std::map<std::string, int> Integers;
        std::map<std::string, std::string> Strings;
        std::map<std::string, bool> Booleans;
        std::map<std::string, double> Doubles;
    };

    MockiOSPrefsSystem();   // the sample set
    void InjectData(Data value) { data = std::move(value); }
    const Data& CurrentData() const { return data; }

    bool HasKey(const std::string& key) override;   // also true for "KVCEsDE", stored or not
    void RemoveKey(const std::string& key) override;
    std::optional<double> GetPreferenceDouble(const std::string& key) override;
    std::optional<int> GetPreferenceInt(const std::string& key) override;
    std::optional<bool> GetPreferenceBool(const std::string& key) override;
    std::optional<std::string> GetPreferenceString(const std::string& key) override;
    std::vector<std::string> GetDispatchedCustomEvents() override;   // always the 35 sample names

private:
    Data data;
};

// The base of an import from the older app: reads through the reader chosen at construction (or
// injected), absent values without one. Subclasses say what they want and store what they get.
class BaseiOSMigration {
public:
    virtual ~BaseiOSMigration() = default;

    virtual bool HasData() = 0;
    virtual void Migrate(bool force) = 0;

    void InjectPreferencesSystem(std::unique_ptr<IiOSNativeSystemPreferences> reader) { PreferencesSystem = std::move(reader); }
    bool HasKey(const std::string& key);
    void RemoveKey(const std::string& key);
    std::optional<double> GetDoubleKey(const std::string& key);
    std::optional<int> GetIntKey(const std::string& key);
    std::optional<bool> GetBoolKey(const std::string& key);
    // Without a reader "" (not absent); with one, absent when the key is not stored.
    std::optional<std::string> GetStringKey(const std::string& key);

    // Reads the value, hands it to the hook, then removes the key when asked.
    void MigrateDoubleKey(const std::string& key, bool deleteKey);
    void MigrateIntKey(const std::string& key, bool deleteKey);
    void MigrateBoolKey(const std::string& key, bool deleteKey);
    void MigrateStringKey(const std::string& key, bool deleteKey);

protected:
    BaseiOSMigration() : PreferencesSystem(FactoryPrefsIosSystem::CreatePrefsSystemForThisPlatform()) {}
    virtual void OnMigrateDoubleKey(const std::string&, std::optional<double>) {}
    virtual void OnMigrateIntKey(const std::string&, std::optional<int>) {}
    virtual void OnMigrateBoolKey(const std::string&, std::optional<bool>) {}
    virtual void OnMigrateStringKey(const std::string&, std::optional<std::string>) {}

    std::unique_ptr<IiOSNativeSystemPreferences> PreferencesSystem;   // null: no reader
};

class IosMigrationUtility {
public:
    // The clock time that many seconds after 1970-01-01 00:00:00 UTC, without a time-zone kind.
    static DateTime ParseFrom1970(long long unixTimeStamp);
    // Midnight of an exact "yyyyMMdd" date; anything else throws std::invalid_argument.
    static DateTime ParseFromYyyyMmDd(const std::string& value);
    static MockiOSPrefsSystem::Data GetData();   // the sample set
};

} // namespace korvet
