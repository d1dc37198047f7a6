#include "korvet/core/crypto/Cryptography.h"

#include "engine/core/Resources.h"

namespace korvet {

std::optional<std::string> Cryptography::LoadResourcePlainText(std::string_view password, std::string_view resourceName)
{
    // The raw bytes are the cipher text. They live in this call only, so the resource is released
    // whether deciphering succeeds or throws.
    std::optional<std::vector<std::uint8_t>> cipher = engine::Resources::LoadBytes(resourceName);
    if (!cipher) return std::nullopt;
    const Bytes plain = DecryptAES(*cipher, PasswordBytes(password));
    return std::string(plain.begin(), plain.end());
}

} // namespace korvet
