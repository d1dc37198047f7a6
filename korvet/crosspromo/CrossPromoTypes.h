#pragma once

// How a cross-promotion surface tells analytics where it was opened (its location name, sent as
// "opened_from") and what kind of medium it is.

#include <string>

namespace korvet {

enum class CrossPromoMediaTypes {
    Unknown = 0,
    VideoPopup = 1,
    Banner = 2,
    Icon = 3,
    Text = 4,
    SettingsButtonIcon = 5,
    MoreGamesPanelIcons = 6,
    MiniStorePainelIcons = 7,
};

// How a campaign name of the medium ends, after the app's identifier ("-banner", ...); null for
// a medium without a campaign of its own.
constexpr const char* CampaignSuffix(CrossPromoMediaTypes media)
{
    switch (media) {
    case CrossPromoMediaTypes::Unknown: return "-unknown";
    case CrossPromoMediaTypes::VideoPopup: return "-video";
    case CrossPromoMediaTypes::Banner: return "-banner";
    case CrossPromoMediaTypes::Icon: return "-icon";
    case CrossPromoMediaTypes::Text: return "-text";
    case CrossPromoMediaTypes::SettingsButtonIcon: return "-settings-button-icon";
    case CrossPromoMediaTypes::MoreGamesPanelIcons: return "-more-games-panel-icons";
    default: return nullptr;
    }
}

class ICrossPromoLocationDefiner {
public:
    virtual ~ICrossPromoLocationDefiner() = default;
    virtual std::string LocationName() const = 0;
};

class ICrossPromoMediaResolver {
public:
    virtual ~ICrossPromoMediaResolver() = default;
    virtual CrossPromoMediaTypes CrossPromoMedia() const = 0;
};

// The location of a surface opened without one.
class EmptyCrossPromoLocationDefiner : public ICrossPromoLocationDefiner {
public:
    std::string LocationName() const override { return "internal"; }
};

// A location given by its name alone (the callers that only pass a name).
class NamedCrossPromoLocation : public ICrossPromoLocationDefiner {
public:
    explicit NamedCrossPromoLocation(std::string name) : name(std::move(name)) {}
    std::string LocationName() const override { return name; }

private:
    std::string name;
};

} // namespace korvet
