/*
 * Encrypts and decrypts with AES-256-CBC through OpenSSL, using a key and IV that are both derived
 * from the password. The text methods hash the password with SHA-256, derive key and IV with
 * PBKDF2, run the cipher and carry the result as Base64. EncryptAES and DecryptAES start at the
 * PBKDF2 step and take their password bytes as given. OpenSSL failures surface as
 * CryptographyException.
 */
#include "korvet/core/crypto/Cryptography.h"

#include "korvet/core/crypto/Base64.h"
#include "korvet/core/BuildSettings.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace korvet {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIvSize = 16;

// Lets the unique_ptr free the context on every exit from RunCipher, the throwing ones included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

Cryptography::Bytes RunCipher(Cryptography::ByteView input, Cryptography::ByteView key, Cryptography::ByteView iv,
                              bool encrypt)
{
    // OpenSSL receives bare pointers for the key and IV and reads the cipher's fixed lengths from
    // them, so the sizes must be checked here.
    if (key.size() != kKeySize || iv.size() != kIvSize)
        throw CryptographyException("AES-256-CBC needs a 32-byte key and a 16-byte IV");
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptographyException("cipher context could not be created");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptographyException("cipher could not be set up");

    // The padding adds 1 to 16 bytes, so one extra block is enough; the IV size equals the AES
    // block size. An input of 16 bytes encrypts to 32, and one of 5 bytes to 16.
    Cryptography::Bytes out(input.size() + kIvSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptographyException("cipher failed");
    int tail = 0;
    // Writes behind the bytes already produced. When encrypting it emits the last padded block;
    // when decrypting it checks the padding and strips it, so the final size is known only
    // afterwards.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CryptographyException(encrypt ? "cipher failed" : "cipher text does not decipher: bad padding");
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

// Key (32 bytes) followed by IV (16 bytes) for the password bytes.
Cryptography::Bytes DeriveKeyAndIv(Cryptography::ByteView passwordBytes)
{
    // One derivation yields all 48 bytes. Encryption and decryption must agree on salt, iteration
    // count and this length split, or existing cipher text can no longer be read.
    return Cryptography::Pbkdf2HmacSha1(passwordBytes, Cryptography::SaltBytes(), Cryptography::Iterations,
                                        kKeySize + kIvSize);
}

std::string ToString(const Cryptography::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

Cryptography::ByteView Cryptography::SaltBytes()
{
    // Static because the returned view does not own the bytes; a plain local would leave it
    // dangling.
    static constexpr std::array<std::uint8_t, 8> salt = BuildSettings::DealListSalt();
    return salt;
}

Cryptography::Bytes Cryptography::Sha256(ByteView data)
{
    // Sized for the largest digest OpenSSL supports, then cut to the reported length, which is 32
    // for SHA-256.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw CryptographyException("SHA-256 digest failed");
    digest.resize(length);
    return digest;
}

Cryptography::Bytes Cryptography::Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length)
{
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), out.data()) != 1)
        throw CryptographyException("PBKDF2 key derivation failed");
    return out;
}

Cryptography::Bytes Cryptography::EncryptAesCbc(ByteView plain, ByteView key, ByteView iv)
{
    return RunCipher(plain, key, iv, true);
}

Cryptography::Bytes Cryptography::DecryptAesCbc(ByteView cipher, ByteView key, ByteView iv)
{
    return RunCipher(cipher, key, iv, false);
}

Cryptography::Bytes Cryptography::EncryptAES(ByteView bytesToBeEncrypted, ByteView passwordBytes)
{
    const Bytes keyAndIv = DeriveKeyAndIv(passwordBytes);
    // The views below point into keyAndIv, which therefore has to live until the cipher call
    // returns.
    const ByteView all(keyAndIv);
    return EncryptAesCbc(bytesToBeEncrypted, all.first(kKeySize), all.subspan(kKeySize, kIvSize));
}

Cryptography::Bytes Cryptography::DecryptAES(ByteView bytesToBeDecrypted, ByteView passwordBytes)
{
    const Bytes keyAndIv = DeriveKeyAndIv(passwordBytes);
    const ByteView all(keyAndIv);
    return DecryptAesCbc(bytesToBeDecrypted, all.first(kKeySize), all.subspan(kKeySize, kIvSize));
}

// Gives the bytes with which EncryptAES and DecryptAES match the text methods for the same
// password. Passing them to a text method would hash them a second time.
Cryptography::Bytes Cryptography::PasswordBytes(std::string_view password) { return Sha256(AsBytes(password)); }

std::string Cryptography::EncryptTextAES(std::string_view input, ByteView passwordBytes)
{
    return Base64::Encode(EncryptAES(AsBytes(input), Sha256(passwordBytes)));
}

std::string Cryptography::EncryptTextAES(std::string_view input, std::string_view password)
{
    return EncryptTextAES(input, AsBytes(password));
}

std::string Cryptography::DecryptTextAES(std::string_view input, ByteView passwordBytes)
{
    // Undoes EncryptTextAES in reverse order. Malformed Base64 throws std::invalid_argument before
    // any key is used, whereas a cipher failure throws CryptographyException.
    return ToString(DecryptAES(Base64::Decode(input), Sha256(passwordBytes)));
}

std::string Cryptography::DecryptTextAES(std::string_view input, std::string_view password)
{
    return DecryptTextAES(input, AsBytes(password));
}

} // namespace korvet
