/*
 * Checks CRC-32 of byte strings as a number and as lower-case hex text, and the parsing of such
 * text back into the number.
 */
#include "korvet/core/crypto/Crc32Helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using korvet::Crc32Helper;

TEST(Crc32Helper, ComputesTheStandardCheckValue)
{
    EXPECT_EQ(Crc32Helper::ComputeHash("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32Helper::ComputeHexHash("123456789"), "cbf43926");
    EXPECT_EQ(Crc32Helper::ComputeHash(""), 0u);
    EXPECT_EQ(Crc32Helper::ComputeHash("\xC3\xA9"), 0x0E048D3Eu); // UTF-8 bytes of a non-ASCII letter
}

TEST(Crc32Helper, HexHashHasNoLeadingZerosAndParsesBack)
{
    // Padded to eight digits this would be 00e7ddce; the zeros are dropped, so the text has no
    // fixed width and should be compared through ParseUint or in the same short form.
    const std::string hex = Crc32Helper::ComputeHexHash("ae"); // CRC 0x00E7DDCE
    EXPECT_EQ(hex, "e7ddce");
    EXPECT_EQ(Crc32Helper::ParseUint(hex), Crc32Helper::ComputeHash("ae"));
    EXPECT_EQ(Crc32Helper::ComputeHexHash("\xC3\xA9"), "e048d3e");
}

TEST(Crc32Helper, ParseUintAcceptsBlanksAroundHexDigits)
{
    EXPECT_EQ(Crc32Helper::ParseUint("  CbF43926\t"), 0xCBF43926u);
    EXPECT_EQ(Crc32Helper::ParseUint("0"), 0u);
    // A prefix, a blank between digits and a value of 33 bits (1ffffffff) are all refused.
    for (const char* bad : {"", "   ", "0x12", "12 34", "xyz", "1ffffffff"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Crc32Helper::ParseUint(bad), std::invalid_argument);
    }
}

} // namespace
