/*
 * Checks the cryptographic functions from the bottom up: SHA-256, PBKDF2 and AES-256-CBC against
 * published vectors, then the password-based calls built on them. In those calls a text password
 * is hashed with SHA-256, the hash and the salt pass through 1000 rounds of PBKDF2, and the 48
 * bytes that result are split into key and IV for CBC. One test rebuilds this chain by hand and
 * compares it with EncryptAES. The text variants add Base64 around the cipher bytes.
 */
#include "korvet/core/crypto/Cryptography.h"

#include "korvet/core/BuildSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvet::Cryptography;
using Bytes = Cryptography::Bytes;

// Takes two digits at a time, so "0c60" becomes 0x0C, 0x60. The loop condition drops an odd last
// digit, and a pair such as "zz" makes stoi throw.
Bytes FromHex(std::string_view hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Writes the high half of each byte first and in lower case, as the expected values are written,
// so results can be compared as text and a failure is readable.
std::string ToHex(const Bytes& bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}


TEST(Cryptography, Sha256MatchesKnownAnswers)
{
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ToHex(Cryptography::Sha256(Cryptography::AsBytes(c.input))), c.digest);
        // The same digest is expected here, so a password becomes bytes by one plain SHA-256 with
        // no salt; the salt comes in later, in PBKDF2.
        EXPECT_EQ(ToHex(Cryptography::PasswordBytes(c.input)), c.digest);
    }
}

// Password and salt are std::string and not char pointers, because one case has NUL bytes inside
// them.
struct Pbkdf2Case {
    std::string password;
    std::string salt;
    int iterations;
    const char* derived;
};

class Pbkdf2HmacSha1 : public ::testing::TestWithParam<Pbkdf2Case> {};

TEST_P(Pbkdf2HmacSha1, MatchesTheReferenceVectors)
{
    const Pbkdf2Case& c = GetParam();
    const Bytes expected = FromHex(c.derived);
    // The requested length is that of the vector. SHA-1 gives 20 bytes per block, so the 25-byte
    // case needs a second block cut to 5 bytes, and the 16-byte case cuts the first.
    EXPECT_EQ(ToHex(Cryptography::Pbkdf2HmacSha1(Cryptography::AsBytes(c.password), Cryptography::AsBytes(c.salt),
                                                 c.iterations, expected.size())),
              c.derived);
}

// The last case passes the lengths 9 and 5 explicitly; built from the bare literals, the strings
// would end at the embedded NUL.
INSTANTIATE_TEST_SUITE_P(
    Rfc6070, Pbkdf2HmacSha1,
    ::testing::Values(Pbkdf2Case{"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
                      Pbkdf2Case{"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
                      Pbkdf2Case{"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
                      Pbkdf2Case{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
                                 "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
                      Pbkdf2Case{std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
                                 "56fa6aa75548099dcc37d7f03425e0c3"}),
    [](const ::testing::TestParamInfo<Pbkdf2Case>& info) {
        // The index keeps the names unique, since three cases share 4096 iterations: the first of
        // them is Case2_4096Iterations.
        return "Case" + std::to_string(info.index) + "_" + std::to_string(info.param.iterations) + "Iterations";
    });

// NIST SP 800-38A, F.2.5 (encrypt) and F.2.6 (decrypt): AES-256 in CBC mode.
const char* const kNistKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* const kNistIv = "000102030405060708090a0b0c0d0e0f";
const char* const kNistPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kNistCipher = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(Cryptography, AesCbcMatchesTheNistVectorsWithOnePaddingBlock)
{
    const Bytes key = FromHex(kNistKey), iv = FromHex(kNistIv), plain = FromHex(kNistPlain);
    const Bytes cipher = Cryptography::EncryptAesCbc(plain, key, iv);
    // The 64 plain bytes fill four blocks exactly, and padding is still added so that it can be
    // removed without doubt, which makes 80 bytes.
    ASSERT_EQ(cipher.size(), plain.size() + 16); // a whole block of PKCS7 padding
    EXPECT_EQ(ToHex(Bytes(cipher.begin(), cipher.begin() + 64)), kNistCipher);

    // F.2.6: the NIST cipher blocks decipher to the NIST plain text.
    Bytes nistCipher = FromHex(kNistCipher);
    // The padding block is borrowed from our own cipher text, as the vector has none. This works
    // because CBC deciphers a block with the cipher block before it, and the fourth block is the
    // same in both.
    nistCipher.insert(nistCipher.end(), cipher.end() - 16, cipher.end());
    EXPECT_EQ(ToHex(Cryptography::DecryptAesCbc(nistCipher, key, iv)), kNistPlain);
}

TEST(Cryptography, AesCbcRejectsBadPaddingAndWrongSizes)
{
    const Bytes key = FromHex(kNistKey), iv = FromHex(kNistIv);
    // Without the extra block, the last plain byte is 0x10, which claims 16 bytes of padding, but
    // the 15 bytes before it differ. The whole padding has to be checked, not just its last byte.
    EXPECT_THROW(Cryptography::DecryptAesCbc(FromHex(kNistCipher), key, iv), korvet::CryptographyException);
    EXPECT_THROW(Cryptography::DecryptAesCbc(Bytes(15, 1), key, iv), korvet::CryptographyException);
    // A 16-byte key would be valid for AES-128, but here it is refused.
    EXPECT_THROW(Cryptography::EncryptAesCbc(Bytes(3, 1), Bytes(16, 0), iv), korvet::CryptographyException);
}

TEST(Cryptography, EncryptAesIsBareCipherTextUnderThePasswordDerivedKeyAndIv)
{
    EXPECT_EQ(korvet::BuildSettings::DealListPassword().size(), 10u);
    ASSERT_EQ(Cryptography::SaltBytes().size(), 8u);
    const Bytes password = Cryptography::PasswordBytes("secret");
    // The 48 bytes are 32 for the AES-256 key followed by 16 for the IV.
    const Bytes derived = Cryptography::Pbkdf2HmacSha1(password, Cryptography::SaltBytes(), 1000, 48);
    const Bytes key(derived.begin(), derived.begin() + 32), iv(derived.begin() + 32, derived.end());

    // The lengths sit around the block border: 15 bytes give 16, while 16 and 17 both give 32, and
    // no bytes at all still give one block of padding.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
        SCOPED_TRACE(length);
        const Bytes plain(length, 0x5A);
        const Bytes cipher = Cryptography::EncryptAES(plain, password);
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
        // Equality with the bare CBC result shows that no salt, IV or header is stored with the
        // cipher text, and that equal input and password give equal output.
        EXPECT_EQ(cipher, Cryptography::EncryptAesCbc(plain, key, iv));
        EXPECT_EQ(Cryptography::DecryptAES(cipher, password), plain);
    }
}

TEST(Cryptography, TextRoundTripsOnlyUnderTheSamePassword)
{
    const std::string text = "Deal \xE2\x99\xA0 list";
    const std::string encrypted = Cryptography::EncryptTextAES(text, "pa55word");
    EXPECT_EQ(Cryptography::DecryptTextAES(encrypted, "pa55word"), text);
    // The byte overload hashes the bytes it is given, so both overloads agree.
    EXPECT_EQ(encrypted, Cryptography::EncryptTextAES(text, Cryptography::AsBytes("pa55word")));

    // A wrong key yields noise whose end can pass for valid padding by chance, roughly once in 256
    // keys, so different text is accepted as well as the exception.
    try {
        EXPECT_NE(Cryptography::DecryptTextAES(encrypted, "another"), text);
    } catch (const korvet::CryptographyException&) {
        SUCCEED(); // the usual outcome: the padding check fails
    }
    // This error comes from the Base64 step and has another type than a cipher failure, so a
    // caller has to expect both.
    EXPECT_THROW(Cryptography::DecryptTextAES("not base64!", "pa55word"), std::invalid_argument);
}

} // namespace
