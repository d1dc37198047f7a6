#pragma once

// UTF-8 text as code points: decoding, encoding and letter case by Unicode rather than by byte.
// Malformed bytes decode as U+FFFD, one per byte, so nothing is dropped silently.

#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point starting at `text[i]`; `i` moves past it.
char32_t Next(std::string_view text, std::size_t& i);
void Append(std::string& out, char32_t codePoint);
std::u32string Decode(std::string_view text);

// Upper and lower case for Latin (with its supplements and Extended-A/B), Greek, Cyrillic and
// Armenian letters; every other code point is kept. "ß" stays as it is in upper case.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Scripts written without blanks between words (CJK ideographs, kana, Hangul syllables and their
// punctuation): a line may break before or after any such character.
bool BreaksAnywhere(char32_t c);

} // namespace engine::utf8
