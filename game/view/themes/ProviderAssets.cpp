/*
 * Turns named JSON texts into provider objects. Loading the directory reads its own asset first
 * and then follows the asset names found in it, so one call pulls in sounds, themes, card faces
 * and localised images. The loaders share one text source and append to one problem list, which
 * grows over the life of the object. A null result means that the asset itself was missing or not
 * a JSON object; damage further inside gives a partly filled provider and a problem line.
 */
#include "game/view/themes/ProviderAssets.h"

#include <nlohmann/json.hpp>

#include <set>

namespace solitaire {

namespace {

using nlohmann::json;

// Reads one asset into a JSON object, or records why it could not.
std::optional<json> ReadObject(const ProviderAssets::TextSource& source, const std::string& name,
                               std::vector<std::string>& problems)
{
    // An empty source function counts as a missing asset; calling it would throw
    // std::bad_function_call.
    const std::optional<std::string> text = source ? source(name) : std::nullopt;
    if (!text) {
        problems.push_back("provider asset \"" + name + "\" is missing");
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error yields a discarded value. That is not an
    // object, so it takes the same path as valid JSON of the wrong kind, such as a top-level list.
    json value = json::parse(*text, nullptr, false);
    if (!value.is_object()) {
        problems.push_back("provider asset \"" + name + "\" is not a JSON object");
        return std::nullopt;
    }
    return value;
}

// Reads the string field `key`; a missing or non-text field gives "" and a problem.
std::string Text(const json& object, const char* key, const std::string& where, std::vector<std::string>& problems)
{
    const auto it = object.find(key);
    if (it != object.end() && it->is_string())
        return it->get<std::string>();
    problems.push_back(where + ": \"" + key + "\" is missing or not text");
    return {};
}

std::vector<std::string> TextList(const json& object, const char* key, const std::string& where,
                                  std::vector<std::string>& problems)
{
    std::vector<std::string> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        problems.push_back(where + ": \"" + key + "\" is missing or not a list");
        return out;
    }
    for (const json& item : *it) {
        // Skipping an entry closes the gap: a list of "a", 5, "b" becomes "a", "b", and "b" moves
        // from index 2 to index 1.
        if (item.is_string())
            out.push_back(item.get<std::string>());
        else
            problems.push_back(where + ": an entry of \"" + key + "\" is not text and is skipped");
    }
    return out;
}

// The theme list of a provider asset, each entry read by `readTheme`. Entries are kept even when
// incomplete, since a theme id is a position in the list.
template <class Provider, class ReadTheme>
std::unique_ptr<Provider> ReadThemes(const ProviderAssets::TextSource& source, const std::string& name,
                                     std::vector<std::string>& problems, ReadTheme readTheme)
{
    const std::optional<json> asset = ReadObject(source, name, problems);
    if (!asset)
        return nullptr;
    auto provider = std::make_unique<Provider>();
    const auto themes = asset->find("Themes");
    // The provider returned here exists but has no themes, whereas an unreadable asset gives null.
    // Callers have to handle both.
    if (themes == asset->end() || !themes->is_array()) {
        problems.push_back(name + ": \"Themes\" is missing or not a list");
        return provider;
    }
    for (std::size_t i = 0; i < themes->size(); ++i) {
        const json& entry = (*themes)[i];
        const std::string where = name + " theme " + std::to_string(i);
        // The element type is taken from the provider's own Themes vector, which lets one template
        // serve all three kinds of theme.
        typename decltype(provider->Themes)::value_type theme;
        if (entry.is_object()) {
            theme.thumbnail = Text(entry, "thumbnail", where, problems);
            readTheme(entry, where, theme);
        } else {
            problems.push_back(where + " is not an object");
        }
        // Reached for a non-object entry too, which is stored as a blank theme. If entry 1 is
        // damaged, entry 2 therefore still sits at index 2.
        provider->Themes.push_back(std::move(theme));
    }
    const auto def = asset->find("defaultTheme");
    // The range is checked as long long before narrowing to 32 bits, so that 4294967296 is
    // rejected and not cut down to 0. With 3 themes, 0 to 2 are accepted, while -1 and 3 are
    // reported. An absent field is reported only when the list is empty; otherwise the provider
    // silently keeps its initial value.
    if (def != asset->end() && def->is_number_integer() && def->get<long long>() >= 0 &&
        def->get<long long>() < static_cast<long long>(provider->Themes.size()))
        provider->defaultTheme = def->get<std::int32_t>();
    else if (def != asset->end() || provider->Themes.empty())
        problems.push_back(name + ": \"defaultTheme\" is not an index into its themes; 0 is used");
    return provider;
}

} // namespace

ProviderAssets::ProviderAssets(TextSource s) : source(std::move(s)) {}

std::unique_ptr<SolitaireProviders> ProviderAssets::LoadDirectory(const std::string& name)
{
    const std::optional<json> asset = ReadObject(source, name, problems);
    if (!asset)
        return nullptr;
    auto d = std::make_unique<SolitaireProviders>();
    // A missing field gives an empty name. The checks below then leave that provider null, so the
    // source is not asked for a nameless asset.
    auto field = [&](const char* key) { return Text(*asset, key, name, problems); };
    if (const std::string n = field("SoundsProvider"); !n.empty())
        d->SoundsProvider = LoadSounds(n);
    // The popup providers are kept as names only; nothing is loaded for them here.
    d->PortraitPopupProvider = field("PortraitPopupProvider");
    d->LandscapePopupProvider = field("LandscapePopupProvider");
    if (const std::string n = field("BackgroundThemeProvider_Portrait"); !n.empty())
        d->BackgroundThemeProvider_Portrait = LoadBackgroundThemes(n);
    if (const std::string n = field("CardBackThemeProvider_Portrait"); !n.empty())
        d->CardBackThemeProvider_Portrait = LoadCardBackThemes(n);
    if (const std::string n = field("CardFaceThemeProvider_Portrait"); !n.empty())
        d->CardFaceThemeProvider_Portrait = LoadCardFaceThemes(n);
    // Landscape lists are loaded as objects of their own even when they name the same asset as
    // portrait. Only the card faces inside them are shared, through the cache in LoadCardFaces.
    if (const std::string n = field("BackgroundThemeProvider_Landscape"); !n.empty())
        d->BackgroundThemeProvider_Landscape = LoadBackgroundThemes(n);
    if (const std::string n = field("CardBackThemeProvider_Landscape"); !n.empty())
        d->CardBackThemeProvider_Landscape = LoadCardBackThemes(n);
    if (const std::string n = field("CardFaceThemeProvider_Landscape"); !n.empty())
        d->CardFaceThemeProvider_Landscape = LoadCardFaceThemes(n);
    if (const std::string n = field("LocalizedSpritesProvider"); !n.empty())
        d->LocalizedSpritesProvider = LoadLocalisedSprites(n);
    return d;
}

std::unique_ptr<BackgroundThemeProvider> ProviderAssets::LoadBackgroundThemes(const std::string& name)
{
    return ReadThemes<BackgroundThemeProvider>(source, name, problems,
                                               [&](const json& e, const std::string& where, BackgroundTheme& t) {
                                                   t.background = Text(e, "background", where, problems);
                                                   t.ribbonBackground = Text(e, "ribbonBackground", where, problems);
                                                   t.ribbonMoreGame = Text(e, "ribbonMoreGame", where, problems);
                                               });
}

std::unique_ptr<CardBackThemeProvider> ProviderAssets::LoadCardBackThemes(const std::string& name)
{
    return ReadThemes<CardBackThemeProvider>(source, name, problems,
                                             [&](const json& e, const std::string& where, CardBackTheme& t) {
                                                 t.cardBack = Text(e, "cardBack", where, problems);
                                             });
}

std::unique_ptr<CardFaceThemeProvider> ProviderAssets::LoadCardFaceThemes(const std::string& name)
{
    return ReadThemes<CardFaceThemeProvider>(source, name, problems,
                                             [&](const json& e, const std::string& where, CardFaceTheme& t) {
                                                 const std::string faces = Text(e, "faceProvider", where, problems);
                                                 // Without a name the theme's face provider stays
                                                 // unset, so users of the theme must test it first,
                                                 // as AllFacesLoad does.
                                                 if (!faces.empty())
                                                     t.faceProvider = LoadCardFaces(faces);
                                             });
}

std::shared_ptr<const CardFaceSpritesProvider> ProviderAssets::LoadCardFaces(const std::string& name)
{
    // The cached pointer may be null: a name that failed once is not read again by this object,
    // and its problem is recorded only once.
    if (const auto it = faces.find(name); it != faces.end())
        return it->second;
    std::shared_ptr<CardFaceSpritesProvider> provider;
    if (const std::optional<json> asset = ReadObject(source, name, problems)) {
        provider = std::make_shared<CardFaceSpritesProvider>();
        const auto suits = asset->find("SuitCards");
        // A wrong suit count leaves all four suits empty but still returns a provider, so
        // GetSprite answers every card with an empty name.
        if (suits == asset->end() || !suits->is_array() || suits->size() != 4)
            problems.push_back(name + ": \"SuitCards\" must list the 4 suits");
        else
            for (std::size_t s = 0; s < 4; ++s) {
                // Messages count suits from 1, as GetSprite does, so slot 0 is reported as suit 1.
                const std::string where = name + " suit " + std::to_string(s + 1);
                if (!(*suits)[s].is_object()) {
                    problems.push_back(where + " is not an object");
                    continue;
                }
                provider->SuitCards[s].Cards = TextList((*suits)[s], "Cards", where, problems);
                // The list is kept at whatever length it has. With 12 names, rank index 12 lies
                // past the end and GetSprite returns the empty name for it.
                if (provider->SuitCards[s].Cards.size() != 13)
                    problems.push_back(where + " has " + std::to_string(provider->SuitCards[s].Cards.size()) +
                                       " faces instead of 13");
            }
    }
    faces[name] = provider;
    return provider;
}

std::unique_ptr<SoundsProvider> ProviderAssets::LoadSounds(const std::string& name)
{
    const std::optional<json> asset = ReadObject(source, name, problems);
    if (!asset)
        return nullptr;
    auto provider = std::make_unique<SoundsProvider>();
    const auto setup = asset->find("SoundsSetup");
    if (setup == asset->end() || !setup->is_array()) {
        problems.push_back(name + ": \"SoundsSetup\" is missing or not a list");
        return provider;
    }
    // Families met so far; the first entry of a family wins.
    std::set<SoundType> seen;
    for (std::size_t i = 0; i < setup->size(); ++i) {
        const json& entry = (*setup)[i];
        const std::string where = name + " sound " + std::to_string(i);
        if (!entry.is_object()) {
            problems.push_back(where + " is not an object and is skipped");
            continue;
        }
        // A missing "soundType" gives an empty name, which matches no family, so such an entry
        // leaves two problem lines.
        const std::optional<SoundType> type = SoundTypeFromName(Text(entry, "soundType", where, problems));
        if (!type) {
            problems.push_back(where + " names no sound family and is skipped");
            continue;
        }
        // The family is marked before its clips are read. An entry with an empty clip list
        // therefore still blocks a later entry of the same family that has clips.
        if (!seen.insert(*type).second) {
            problems.push_back(where + ": the family " + std::string(SoundTypeName(*type)) +
                               " is listed more than once; this entry is skipped");
            continue;
        }
        provider->SoundsSetup.push_back({*type, TextList(entry, "clips", where, problems)});
    }
    return provider;
}

std::unique_ptr<LocalisedSpritesProvider> ProviderAssets::LoadLocalisedSprites(const std::string& name)
{
    const std::optional<json> asset = ReadObject(source, name, problems);
    if (!asset)
        return nullptr;
    auto provider = std::make_unique<LocalisedSpritesProvider>();
    const auto list = asset->find("sprites");
    if (list == asset->end() || !list->is_array()) {
        problems.push_back(name + ": \"sprites\" is missing or not a list");
        return provider;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = name + " language " + std::to_string(i);
        if (!entry.is_object()) {
            problems.push_back(where + " is not an object and is skipped");
            continue;
        }
        LocalizationSprites sprites;
        // An entry without a language name is reported but kept, with its images.
        sprites.language = Text(entry, "language", where, problems);
        const auto both = entry.find("applyOnBothOrientation");
        // Whatever is not a JSON true counts as false, and no problem is recorded for it. The type
        // test has to come before get, which throws on a value that is not a boolean.
        sprites.applyOnBothOrientation = both != entry.end() && both->is_boolean() && both->get<bool>();
        auto slots = [&](const char* key, std::array<std::string, SpriteTypeCount>& out) {
            const std::vector<std::string> names = TextList(entry, key, where, problems);
            // Bounded by both lengths: with 3 names, slots 3 to 7 stay empty, and names past the
            // eighth are dropped without a problem line.
            for (std::size_t s = 0; s < names.size() && s < SpriteTypeCount; ++s)
                out[s] = names[s];
        };
        slots("BothOrPortraitSprites", sprites.BothOrPortraitSprites);
        slots("LandscapeSprites", sprites.LandscapeSprites);
        provider->sprites.push_back(std::move(sprites));
    }
    return provider;
}

} // namespace solitaire
