/*
 * Checks the path from an enciphered resource file to a typed record. Encipher turns JSON into AES
 * cipher text, Write puts it below a temporary resource root, and LoadResourceAndDeserialize finds
 * it by its name without the .bytes extension, deciphers it, parses it and fills the record
 * through from_json. An absent resource gives nullopt, whereas one that is present but unusable
 * throws CryptographyException.
 */
#include "korvet/core/crypto/Cryptography.h"

#include "korvet/core/BuildSettings.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using korvet::Cryptography;

struct DealList {
    std::vector<std::string> deals;
};
// The JSON library finds this function by argument lookup. at() throws on a missing key and get_to
// on a wrong type, and the loader turns such errors into its own exception.
void from_json(const nlohmann::json& j, DealList& list) { j.at("deals").get_to(list.deals); }

class EncipheredResource : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               ("kv-cipher-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The subdirectory has to exist beforehand, because an output stream creates files but not
        // directories.
        std::filesystem::create_directories(root / "WinningDeals");
        engine::Resources::SetRoots({root});
    }
    void TearDown() override
    {
        std::filesystem::remove_all(root);
        engine::Resources::ResetForTests();
    }
    void Write(const std::string& name, const Cryptography::Bytes& bytes)
    {
        std::ofstream out(root / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Mirrors what the loader undoes: the password is hashed first, and the hash, not the text,
    // goes to EncryptAES.
    static Cryptography::Bytes Encipher(std::string_view json, std::string_view password)
    {
        return Cryptography::EncryptAES(Cryptography::AsBytes(json), Cryptography::PasswordBytes(password));
    }
    std::filesystem::path root;
};

TEST_F(EncipheredResource, IsTheCipherOfUtf8JsonUnderTheHashedPasswordAndLoadsIntoARecord)
{
    const std::string password = korvet::BuildSettings::DealListPassword();
    Write("WinningDeals/Draw1.bytes", Encipher(R"({"deals":["AS2H","KD"]})", password));
    const std::optional<DealList> list = Cryptography::LoadResourceAndDeserialize<DealList>(password, "WinningDeals/Draw1");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->deals, (std::vector<std::string>{"AS2H", "KD"}));
}

TEST_F(EncipheredResource, MissingResourceIsNoneAndDamagedOnesThrowEveryTime)
{
    EXPECT_EQ(Cryptography::LoadResourceAndDeserialize<DealList>("pw", "WinningDeals/Absent"), std::nullopt);

    struct Case {
        const char* what;
        Cryptography::Bytes bytes;
    };
    // The cases fail at different stages: deciphering, block length, parsing and conversion. For
    // example, 20 bytes are one block of 16 with 4 left over, and {"deals":5} parses well but is
    // no list of strings.
    const Case cases[] = {
        {"wrong password", Encipher(R"({"deals":[]})", "other pass")},
        {"not a whole block", Cryptography::Bytes(20, 7)},
        {"not JSON", Encipher("deals: none", "pw")},
        {"JSON of another shape", Encipher(R"({"deals":5})", "pw")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("WinningDeals/Bad.bytes", c.bytes);
        for (int attempt = 0; attempt < 2; ++attempt) // nothing stays behind after a failure
            EXPECT_THROW(Cryptography::LoadResourceAndDeserialize<DealList>("pw", "WinningDeals/Bad"),
                         korvet::CryptographyException);
    }
    // Nothing stays behind, neither a failure nor a list read: the file as it is now decides.
    Write("WinningDeals/Bad.bytes", Encipher(R"({"deals":["QC"]})", "pw"));
    EXPECT_EQ(Cryptography::LoadResourceAndDeserialize<DealList>("pw", "WinningDeals/Bad")->deals.size(), 1u);
    // The second list has a different length, so a copy kept from the read before would show up as
    // 1 instead of 2.
    Write("WinningDeals/Bad.bytes", Encipher(R"({"deals":["QC","KH"]})", "pw"));
    EXPECT_EQ(Cryptography::LoadResourceAndDeserialize<DealList>("pw", "WinningDeals/Bad")->deals.size(), 2u);
    std::filesystem::remove(root / "WinningDeals/Bad.bytes");
    EXPECT_EQ(Cryptography::LoadResourceAndDeserialize<DealList>("pw", "WinningDeals/Bad"), std::nullopt);
}

} // namespace
