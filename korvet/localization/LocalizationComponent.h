#pragma once

// Scene components whose content follows the localization module: refreshed when enabled, at their
// first frame, and on every reload of the tables. A component subscribes at its first frame and only
// when the module exists then.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "korvet/core/utilities/LocalizationString.h"

#include <string>

namespace korvet {

class LocalizationComponent : public engine::Component {
public:
    virtual void OnLocalizationUpdate() = 0;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool subscribed = false;
};

// A text from a key; upper-cased when asked.
class LocalizationTextBase : public LocalizationComponent {
public:
    LocalizationString LocalizedString;
    bool IsUpperCase = false;

    void OnLocalizationUpdate() override;

protected:
    virtual void UpdateComponentText(const std::string& localisedText) = 0;
};

// Writes into the label (engine::Text) of its own object as plain text.
class LocalizationText : public LocalizationTextBase {
protected:
    void UpdateComponentText(const std::string& localisedText) override;
};

// Writes into the label of its own object as rich text.
class LocalizationRichText : public LocalizationTextBase {
protected:
    void UpdateComponentText(const std::string& localisedText) override;
};

} // namespace korvet
