#pragma once
// Vector outlines of the four suit symbols, drawn as paths so they stay sharp at any size.

#include <string>

typedef struct _cairo cairo_t;

namespace assetgen {

// Numbered as the game numbers its suits.
enum class Suit { Hearts = 1, Spades = 2, Clubs = 3, Diamonds = 4 };

inline constexpr Suit AllSuits[4] = {Suit::Hearts, Suit::Spades, Suit::Clubs, Suit::Diamonds};

bool IsRed(Suit suit);
std::string SuitName(Suit suit);          // "hearts", "spades", "clubs", "diamonds"
std::string RankLabel(int rank);          // 1 -> "A", 10 -> "10", 11 -> "J", 12 -> "Q", 13 -> "K"

// Adds the symbol's outline to the current path, centred on (cx, cy), `height` tall, upright or
// turned upside down. The caller fills it.
void SuitPath(cairo_t* cr, Suit suit, double cx, double cy, double height, bool upsideDown = false);

} // namespace assetgen
