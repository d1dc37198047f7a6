/*
 * Checks that the loader's text source turns a name such as Themes/Boards into the content of the
 * matching .json file under a resource root, and gives no value for names that lead elsewhere. The
 * fixture builds a small tree in the temporary folder and makes it the only root.
 */
#include "game/view/themes/ProviderSource.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace solitaire;
namespace fs = std::filesystem;

// One resource root of its own holding a JSON asset, with a file just outside it.
class ProviderSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "Themes");
        std::ofstream(root / "Themes/Boards.json") << R"({"Themes":[]})";
        std::ofstream(base / "Outside.json") << "{}";
        engine::Resources::SetRoots({root});
    }
    void TearDown() override
    {
        engine::Resources::ResetForTests();
        fs::remove_all(base);
    }
    // The process id keeps test runs at the same time apart. This member must stay ahead of root,
    // which is computed from it.
    const fs::path base = fs::path(::testing::TempDir()) / ("provider_source_" + std::to_string(::getpid()));
    const fs::path root = base / "resources";
};

TEST_F(ProviderSourceTest, ReadsAssetsByNameFromTheResourceRootsOnly)
{
    const ProviderAssets::TextSource text = ProviderSource::Text();
    EXPECT_EQ(text("Themes/Boards"), R"({"Themes":[]})");
    // Outside.json does exist, so "../Outside" can fail only because it leaves the root.
    for (const char* name : {"Themes/Missing", "../Outside", "/etc/passwd", "Themes"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(text(name).has_value());
    }
}

} // namespace
