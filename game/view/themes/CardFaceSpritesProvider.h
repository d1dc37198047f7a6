#pragma once
// The 52 face images of one face theme: four suits of 13 images in rank order (ace first).

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace solitaire {

struct SuitCards {
    std::vector<std::string> Cards;   // index = rank - 1
};

class CardFaceSpritesProvider {
public:
    static constexpr const char* resourceName = "CardFaceProvider";

    std::array<solitaire::SuitCards, 4> SuitCards;   // index = suit value - 1 (hearts, spades, clubs, diamonds)

    // The image of the card of suit value `suit` (1..4) and zero-based rank index `value`; an empty
    // name when the asset lacks it.
    const std::string& GetSprite(int suit, int value) const;

    // The asset named "CardFaceProvider", loaded on first use; null when it cannot be read.
    static const CardFaceSpritesProvider* Resource();
    static void ResetForTests();

private:
    static inline std::shared_ptr<const CardFaceSpritesProvider> resource;
};

} // namespace solitaire
