#include "game/logic/controller/GameTexts.h"

#include "korvet/localization/Localization.h"

namespace solitaire {

std::string GameTexts::Get(korvet::StringIds id)
{
    if (const korvet::Localization* localization = korvet::Localization::Instance()) return localization->Get(id);
    return std::string("[") + korvet::ToString(id) + "]";
}

} // namespace solitaire
