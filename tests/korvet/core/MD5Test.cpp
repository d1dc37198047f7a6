/*
 * Checks the digest helper against known pairs of input and lowercase hex digest, then checks that
 * text outside ASCII is hashed by its UTF-8 bytes.
 */
#include "korvet/core/crypto/MD5.h"

#include <gtest/gtest.h>

namespace {

struct DigestCase {
    const char* input;
    const char* digest;
};

TEST(MD5, MatchesTheReferenceSuite)
{
    // The 62- and 80-character inputs need two 64-byte blocks: the first leaves too little room
    // for the padding and length, the second overflows one block by itself.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(korvet::MD5::Hash(c.input), c.digest);
    }
}

TEST(MD5, HashesTheUtf8BytesOfNonAsciiText)
{
    EXPECT_EQ(korvet::MD5::Hash("caf\xC3\xA9"), "07117fe4a1ebd544965dc19573183da2");
    // Addresses that differ only outside ASCII must not share a cache file.
    EXPECT_NE(korvet::MD5::Hash("https://cdn/\xD0\xBA.png"), korvet::MD5::Hash("https://cdn/\xD0\xBB.png"));
    // Fails if the accented letter is replaced by a question mark before hashing.
    EXPECT_NE(korvet::MD5::Hash("caf\xC3\xA9"), korvet::MD5::Hash("caf?"));
}

} // namespace
