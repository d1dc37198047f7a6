/*
 * Checks Base64 in both directions with short vectors, all 256 byte values, line breaks and
 * malformed text, which must raise std::invalid_argument.
 */
#include "korvet/core/crypto/Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using korvet::Base64;

TEST(Base64, EncodesTheReferenceVectorsAndDecodesThemBack)
{
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
        EXPECT_EQ(Base64::DecodeToString(c.encoded), c.plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(255 - i));
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
    // The bits of FB FF split into 62, 63 and 60, which are '+', '/' and '8', so this pins the
    // standard alphabet against the URL variant.
    EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, SkipsLineBreaksButRejectsMalformedText)
{
    EXPECT_EQ(Base64::DecodeToString("Zm9v\r\nYmFy"), "foobar");
    // These cover a length that is not a multiple of four, a foreign character, and padding that
    // is too long, misplaced or followed by more text.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm=v", "===="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Base64::Decode(bad), std::invalid_argument);
    }
}

} // namespace
