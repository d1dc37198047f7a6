/*
 * Holds the player's settings, tells listeners about changes and converts the settings to and from
 * the stored JSON record. A new model takes the catalog's default themes, then whatever the older
 * app left behind; Apply() can then lay a stored record over that. On the way out ToValues() makes
 * a plain Values copy, which to_json writes. Theme ids are wrapped into the catalog's range on
 * each of these ways in, so a changed number of themes cannot leave an id outside it while a
 * catalog with themes is installed.
 */
#include "game/logic/settings/SettingsModel.h"

#include "game/logic/settings/ILegacyPreferences.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/modules/ServiceLocator.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <type_traits>

namespace solitaire {

namespace {

// Without a catalog the count is 0, which WrapThemeId() takes as "range unknown" and leaves the id
// as it is.
int CatalogCount(ThemeKind kind)
{
    const IThemeCatalog* catalog = korvet::ServiceLocator<IThemeCatalog>::Instance();
    return catalog ? catalog->ThemeCount(kind) : 0;
}

int CatalogDefault(ThemeKind kind)
{
    const IThemeCatalog* catalog = korvet::ServiceLocator<IThemeCatalog>::Instance();
    return catalog ? SettingsModel::WrapThemeId(catalog->DefaultTheme(kind), catalog->ThemeCount(kind)) : 0;
}

// True when the member was there.
template <class T>
bool ReadIfPresent(const nlohmann::json& json, const char* key, T& target)
{
    // A missing key leaves the target at its default, but a present member of the wrong type is an
    // error: get<bool>() throws for a number or a null. Integers take the JsonNumbers route
    // instead of get<int>().
    const auto it = json.find(key);
    if (it == json.end()) return false;
    if constexpr (std::is_same_v<T, int>) target = korvet::JsonNumbers::ToInt32(*it, key);
    else target = it->get<T>();
    return true;
}

} // namespace

// The defaults must be in place before the import, because ConvertFromNative() overwrites only
// what the older app had saved. There is no legacy key for the card front, so that theme keeps its
// default.
SettingsModel::SettingsModel()
    : boardThemeID(CatalogDefault(ThemeKind::Board)),
      cardBackThemeID(CatalogDefault(ThemeKind::CardBack)),
      cardFrontThemeID(CatalogDefault(ThemeKind::CardFront))
{
    ConvertFromNative();
}

// ---- Setters -------------------------------------------------------------------------------------

void SettingsModel::SetWinningDeals(bool value) { StoreAndRaise(winningDeals, value, WinningDealsActiveChange, SettingsItem::WINNING_DEALS); }

void SettingsModel::SetSoundOn(bool value) { StoreAndRaise(soundOn, value, SoundActiveChange, SettingsItem::SOUND); }

void SettingsModel::SetLeftHanded(bool value) { StoreAndRaise(leftHanded, value, LeftHandChange, SettingsItem::LEFT_HAND); }

void SettingsModel::SetHintsOrJoker(bool value) { StoreAndRaise(hintsOrJoker, value, HintJokerActiveChanged, SettingsItem::HINTS_JOKER); }

void SettingsModel::SetTimeOrMoves(bool value) { StoreAndRaise(timeOrMoves, value, TimeMoveActiveChanged, SettingsItem::TIME_MOVES); }

void SettingsModel::SetVegasCumulative(bool value) { StoreAndRaise(vegasCumulative, value, VegasCumulativeChanged, SettingsItem::VEGAS_CUMULATIVE); }

// The id is wrapped before it is stored, so listeners receive the final id and callers may simply
// pass the current one plus 1.
void SettingsModel::SetBoardThemeID(int value)
{
    StoreAndRaise(boardThemeID, WrapThemeId(value, ThemeKind::Board), BoardThemeChanged, SettingsItem::BOARD_THEME);
}

void SettingsModel::SetCardBackThemeID(int value)
{
    StoreAndRaise(cardBackThemeID, WrapThemeId(value, ThemeKind::CardBack), CardBackThemeChanged, SettingsItem::CARD_BACK_THEME);
}

void SettingsModel::SetCardFrontThemeID(int value)
{
    StoreAndRaise(cardFrontThemeID, WrapThemeId(value, ThemeKind::CardFront), CardFrontThemeChanged, SettingsItem::CARD_FRONT_THEME);
}

// ---- Records -------------------------------------------------------------------------------------

SettingsModel::Values SettingsModel::ToValues() const
{
    Values values;
    values.winningDeals = winningDeals;
    values.soundOn = soundOn;
    values.leftHanded = leftHanded;
    values.hintsOrJoker = hintsOrJoker;
    values.timeOrMoves = timeOrMoves;
    values.vegasCumulative = vegasCumulative;
    values.boardThemeID = boardThemeID;
    values.cardBackThemeID = cardBackThemeID;
    values.cardFrontThemeID = cardFrontThemeID;
    values.draw3 = gameSettings.Draw3();
    values.vegasScore = gameSettings.VegasScore();
    return values;
}

// The plain assignments raise no events, while the two game settings go through setters that do. A
// caller with listeners already attached has to announce the rest itself, as
// SettingsController::RaiseAllEvents() does.
void SettingsModel::Apply(const Values& values)
{
    winningDeals = values.winningDeals;
    soundOn = values.soundOn;
    leftHanded = values.leftHanded;
    hintsOrJoker = values.hintsOrJoker;
    timeOrMoves = values.timeOrMoves;
    vegasCumulative = values.vegasCumulative;
    // A record may come from a catalog of another size: a stored id 7 with 5 themes now becomes 2.
    boardThemeID = WrapThemeId(values.boardThemeID, ThemeKind::Board);
    cardBackThemeID = WrapThemeId(values.cardBackThemeID, ThemeKind::CardBack);
    cardFrontThemeID = WrapThemeId(values.cardFrontThemeID, ThemeKind::CardFront);
    gameSettings.SetDraw3(values.draw3);
    gameSettings.SetVegasScore(values.vegasScore);
}

// Each value is read only if its key exists, so a partly filled store leaves the other settings at
// their defaults. It runs for each new model, before any stored record is applied.
void SettingsModel::ConvertFromNative()
{
    const ILegacyPreferences* legacy = korvet::ServiceLocator<ILegacyPreferences>::Instance();
    if (!legacy) return;
    auto readInt = [legacy](const char* key, int& target) {
        if (legacy->HasPreferenceSavedDataForKey(key)) target = legacy->GetPreferenceInt(key);
    };
    auto readBool = [legacy](const char* key, bool& target) {
        if (legacy->HasPreferenceSavedDataForKey(key)) target = legacy->GetPreferenceBool(key);
    };
    // The two rules are read into locals because GameSettingsModel gives no reference to its
    // fields; starting from the current values keeps them when the key is missing.
    bool vegas = gameSettings.VegasScore();
    bool draw3 = gameSettings.Draw3();
    readInt("intPrefBackgroundKey", boardThemeID);
    readInt("intPrefCardBackKey", cardBackThemeID);
    readBool("intPrefSoundKey", soundOn);
    readBool("intPrefHintKey", hintsOrJoker);
    readBool("intPrefTimeMoveKey", timeOrMoves);
    readBool("intPrefVegasKey", vegas);
    readBool("vegasAccumulateKey", vegasCumulative);
    readBool("intPrefDraw3Key", draw3);
    readBool("intLeftHMKey", leftHanded);
    readBool("intWinDeKey", winningDeals);
    // The older app numbered its themes its own way; an id past this list would index nothing.
    boardThemeID = WrapThemeId(boardThemeID, ThemeKind::Board);
    cardBackThemeID = WrapThemeId(cardBackThemeID, ThemeKind::CardBack);
    gameSettings.SetVegasScore(vegas);
    gameSettings.SetDraw3(draw3);
}

// Maps any id into 0 to count - 1. With a count of 5, id 7 gives 2; id -1 leaves a remainder of -1
// in C++, and adding 5 gives 4.
int SettingsModel::WrapThemeId(int id, int count)
{
    // Also keeps the modulo below from dividing by zero.
    if (count <= 0) return id;
    const int wrapped = id % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

int SettingsModel::WrapThemeId(int id, ThemeKind kind) { return WrapThemeId(id, CatalogCount(kind)); }

// ---- JSON ----------------------------------------------------------------------------------------

void to_json(nlohmann::json& json, const SettingsModel::Values& values)
{
    // The two rules sit in a nested "gameSettings" object, and from_json looks for them there; the
    // keys must stay the same in both functions or saved settings fall back to defaults.
    json = nlohmann::json{{"winningDeals", values.winningDeals},
                          {"soundOn", values.soundOn},
                          {"leftHanded", values.leftHanded},
                          {"hintsOrJoker", values.hintsOrJoker},
                          {"timeOrMoves", values.timeOrMoves},
                          {"vegasCumulative", values.vegasCumulative},
                          {"boardThemeID", values.boardThemeID},
                          {"cardBackThemeID", values.cardBackThemeID},
                          {"cardFrontThemeID", values.cardFrontThemeID},
                          {"gameSettings", {{"draw3", values.draw3}, {"vegasScore", values.vegasScore}}}};
}

void from_json(const nlohmann::json& json, SettingsModel::Values& values)
{
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the settings record is not an object", &json);
    // Reading goes into a local that is copied out at the end, so an exception halfway leaves the
    // caller's record untouched.
    SettingsModel::Values read;
    // Counts the members present, not those that differ from the defaults. One known member is
    // enough: {"soundOn": false} is accepted with defaults for the rest, {"other": 1} is refused,
    // and {} passes as a record of defaults.
    int found = 0;
    found += ReadIfPresent(json, "winningDeals", read.winningDeals);
    found += ReadIfPresent(json, "soundOn", read.soundOn);
    found += ReadIfPresent(json, "leftHanded", read.leftHanded);
    found += ReadIfPresent(json, "hintsOrJoker", read.hintsOrJoker);
    found += ReadIfPresent(json, "timeOrMoves", read.timeOrMoves);
    found += ReadIfPresent(json, "vegasCumulative", read.vegasCumulative);
    found += ReadIfPresent(json, "boardThemeID", read.boardThemeID);
    found += ReadIfPresent(json, "cardBackThemeID", read.cardBackThemeID);
    found += ReadIfPresent(json, "cardFrontThemeID", read.cardFrontThemeID);
    // A missing or null "gameSettings" keeps the default rules and adds nothing to the count,
    // whereas any other non-object is an error.
    if (const auto rules = json.find("gameSettings"); rules != json.end() && !rules->is_null()) {
        if (!rules->is_object()) throw nlohmann::json::type_error::create(302, "gameSettings is not an object", &*rules);
        found += ReadIfPresent(*rules, "draw3", read.draw3);
        found += ReadIfPresent(*rules, "vegasScore", read.vegasScore);
    }
    // An object of another shape (none of the settings in it) is damage, not a fresh record.
    if (found == 0 && !json.empty()) throw std::invalid_argument("the settings record holds none of the settings");
    values = read;
}

} // namespace solitaire
