/*
 * Turns a language value into its English name by using the value as an index into a fixed table.
 */
#include "engine/core/SystemLanguage.h"

namespace engine {

const char* ToString(SystemLanguage language)
{
    // Must keep the order of the enumerators, with Unknown last, since its value is the upper
    // bound below.
    static const char* const names[] = {
        "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
        "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian",
        "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai",
        "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown"};
    const int index = static_cast<int>(language);
    // A value cast from an outside integer, such as -1, must not index the table.
    return index >= 0 && index <= static_cast<int>(SystemLanguage::Unknown) ? names[index] : "Unknown";
}

} // namespace engine
