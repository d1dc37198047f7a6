/*
 * Indexes the directory's sound setup by family and picks clips from it. Resource fills the index,
 * so a provider obtained another way needs FillSounds before GetAudio can find a clip.
 */
#include "game/view/themes/SoundsProvider.h"

#include "game/view/themes/SolitaireProviders.h"
#include "game/view/themes/ThemeRandom.h"
#include "game/view/themes/ThemeLog.h"

namespace solitaire {

SoundsProvider* SoundsProvider::Resource()
{
    SolitaireProviders* directory = SolitaireProviders::Instance();
    if (!directory || !directory->SoundsProvider)
        return nullptr;
    directory->SoundsProvider->FillSounds();
    return directory->SoundsProvider.get();
}

void SoundsProvider::FillSounds()
{
    // Once filled, the index is not rebuilt, so later changes to SoundsSetup have no effect.
    if (!Sounds.empty())
        return;
    for (const Sound& sound : SoundsSetup) {
        if (!Sounds.emplace(sound.soundType, sound.clips).second)
            LogThemeWarning("SoundsProvider: the family " + std::string(SoundTypeName(sound.soundType)) +
                            " is listed more than once; the later entry is skipped");
    }
}

const std::string* SoundsProvider::GetAudio(SoundType type, int id)
{
    const auto it = Sounds.find(type);
    if (it == Sounds.end() || it->second.empty())
        return nullptr;
    const auto& clips = it->second;
    const int count = static_cast<int>(clips.size());
    // Non-negative ids wrap around: with 3 clips, id 7 gives index 1. The empty-list check above
    // keeps the divisor from being zero.
    const int index = id < 0 ? ThemeRandom::Range(0, count) : id % count;
    return &clips[static_cast<std::size_t>(index)];
}

} // namespace solitaire
