#include "korvet/localization/LocalizationComponent.h"

#include "engine/core/Utf8.h"

#include "engine/ui/Text.h"
#include "korvet/localization/Localization.h"

#include <algorithm>
#include <cctype>

namespace korvet {

void LocalizationComponent::Start()
{
    if (Localization* module = Localization::Instance()) {
        module->OnLocalizationUpdateEvent.Add(this, &LocalizationComponent::OnLocalizationUpdate);
        subscribed = true;
    }
    OnLocalizationUpdate();
}

void LocalizationComponent::OnEnable()
{
    OnLocalizationUpdate();
}

void LocalizationComponent::OnDestroy()
{
    if (!subscribed) return;
    if (Localization* module = Localization::Instance())
        module->OnLocalizationUpdateEvent.Remove(this, &LocalizationComponent::OnLocalizationUpdate);
    subscribed = false;
}

void LocalizationTextBase::OnLocalizationUpdate()
{
    std::string text = LocalizedString.ToString();
    if (IsUpperCase)
        text = engine::utf8::ToUpper(text); // by letter: "Züge" becomes "ZÜGE"
    UpdateComponentText(text);
}

void LocalizationText::UpdateComponentText(const std::string& localisedText)
{
    if (auto* label = GetComponent<engine::Text>()) {
        label->richText = false;
        label->text = localisedText;
    }
}

void LocalizationRichText::UpdateComponentText(const std::string& localisedText)
{
    if (auto* label = GetComponent<engine::Text>()) {
        label->richText = true;
        label->text = localisedText;
    }
}

} // namespace korvet
