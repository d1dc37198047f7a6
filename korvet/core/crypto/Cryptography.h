#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

// A cipher text that does not decipher (wrong password, damaged bytes) or whose plain text is not
// the expected record.
class CryptographyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// AES-256 in CBC mode with PKCS7 padding. Key and IV come from PBKDF2-HMAC-SHA1 over the password
// bytes and the build's 8-byte salt, 1000 iterations: the key is the first 32 bytes of the derived
// stream, the IV the next 16. The enciphered form is the bare cipher text (no header, IV or salt).
// Every call derives the key again. Stateless apart from the constant salt; any thread.
class Cryptography {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    static constexpr int Iterations = 1000;

    // ---- Bytes under password bytes ---------------------------------------------------------
    static Bytes EncryptAES(ByteView bytesToBeEncrypted, ByteView passwordBytes);
    static Bytes DecryptAES(ByteView bytesToBeDecrypted, ByteView passwordBytes); // throws CryptographyException

    // ---- Texts: UTF-8 in, Base64 out; the password bytes are first hashed with SHA-256 --------
    static std::string EncryptTextAES(std::string_view input, ByteView passwordBytes);
    static std::string EncryptTextAES(std::string_view input, std::string_view password);
    // Throw std::invalid_argument for bad Base64, CryptographyException when deciphering fails.
    static std::string DecryptTextAES(std::string_view input, ByteView passwordBytes);
    static std::string DecryptTextAES(std::string_view input, std::string_view password);

    // The password bytes the deal lists and the text helpers use: SHA-256 of the UTF-8 password.
    static Bytes PasswordBytes(std::string_view password);

    // ---- Enciphered resources ----------------------------------------------------------------
    // Reads the resource's raw bytes, deciphers them under PasswordBytes(password) and parses the
    // UTF-8 JSON into a T (through T's from_json). No such resource: std::nullopt. A resource that
    // does not decipher or parse: CryptographyException. The resource is released in both cases.
    template <class T>
    static std::optional<T> LoadResourceAndDeserialize(std::string_view password, std::string_view resourceName);

    // ---- Primitives ----------------------------------------------------------------------------
    static Bytes Sha256(ByteView data);
    static Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);
    static Bytes EncryptAesCbc(ByteView plain, ByteView key, ByteView iv);  // 32-byte key, 16-byte IV, PKCS7
    static Bytes DecryptAesCbc(ByteView cipher, ByteView key, ByteView iv); // throws CryptographyException
    static ByteView SaltBytes(); // the build's salt

    static ByteView AsBytes(std::string_view text)
    {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

private:
    // The deciphered UTF-8 text of an enciphered resource; std::nullopt when there is none.
    static std::optional<std::string> LoadResourcePlainText(std::string_view password, std::string_view resourceName);
};

template <class T>
std::optional<T> Cryptography::LoadResourceAndDeserialize(std::string_view password, std::string_view resourceName)
{
    std::optional<std::string> text = LoadResourcePlainText(password, resourceName);
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text).template get<T>();
    } catch (const std::exception& e) {
        throw CryptographyException("enciphered resource '" + std::string(resourceName) +
                                    "' does not hold the expected record: " + e.what());
    }
}

} // namespace korvet
