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
