/*
 * Drives the web resource loader against an HTTP server on the loopback interface and a file cache
 * in a temporary directory, so no test needs an outside network. The fixture hands the cache to
 * WebResources and starts the server. A test then asks for an address, polls the returned loader
 * until it stops waiting, and checks the result, the cache and the number of requests served. File
 * names are checked without the fixture, as building them needs neither cache nor server.
 */
#include "korvet/core/web/WebResources.h"

#include "engine/web/WebRequest.h"
#include "korvet/core/crypto/MD5.h"
#include "korvet/core/time/TimeProvider.h"
#include "tests/engine/web/LoopbackHttpServer.h"
#include "tests/korvet/support/LibraryTest.h"

using korvet::FileCache;
using korvet::WebResources;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackResponse;

namespace {

class WebResourcesTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Has to come before the cache is created and initialized, so that it works in the
        // temporary directory.
        FileCache::SetRootForTests(root.Path());
        cache = FileCache::CreateInstance();
        cache->Initialize(std::make_unique<korvet::TimeProvider>(nullptr));
        web = WebResources::CreateInstance();
        web->Initialize(cache);
        // Every path but /icon.png gets a 404 that still carries a body, so a loader that looked
        // only at the received bytes would take the error page for content.
        server.emplace([](const std::string& path) -> LoopbackResponse {
            if (path == "/icon.png") return {200, "PNGDATA", "image/png"};
            return {404, "<html>not here</html>", "text/html"};
        });
    }
    void TearDown() override
    {
        server.reset();
        LibraryTest::TearDown();
    }

    // Polls the loader the way a waiting routine does, letting the transfer settle in between.
    static void Wait(korvet::WebResourceLoader& loader)
    {
        // The limit of 100 polls keeps a loader that never finishes from hanging the run; the
        // caller's assertions then fail instead.
        for (int i = 0; i < 100 && loader.KeepWaiting(); ++i)
            engine::WebRequest::WaitUntilIdle(std::chrono::seconds(10));
    }

    korvet::testing::TempDir root;
    FileCache* cache = nullptr;
    WebResources* web = nullptr;
    // Optional, so that the server can start in SetUp and stop in TearDown, before the base class
    // cleans up.
    std::optional<LoopbackHttpServer> server;
};

} // namespace

TEST(WebResourcesNames, Md5OfTheAddressAndTheExtensionOfItsLastSegment)
{
    const std::string a = WebResources::ConvertToFileName("https://example.com/img/icon.png");
    EXPECT_EQ(a, korvet::MD5::Hash("https://example.com/img/icon.png") + ".png");
    // 32 hex digits of the hash plus the four characters of ".png".
    EXPECT_EQ(a.size(), 36u);
    // The query is part of the hashed text; otherwise both addresses would share one cache file.
    EXPECT_NE(WebResources::ConvertToFileName("https://example.com/img?a=1"),
              WebResources::ConvertToFileName("https://example.com/img?a=2"));
    // The dots of the host name do not count: the last segment has none, so the name is the bare
    // hash.
    EXPECT_EQ(WebResources::ConvertToFileName("https://example.com/data").size(), 32u);
}

TEST_F(WebResourcesTest, ADownloadIsCachedAndServedFromTheCacheNextTime)
{
    const std::string url = server->Url("/icon.png");
    auto loader = web->LoadFromCacheOrDownload(url);
    Wait(*loader);
    ASSERT_TRUE(loader->Success);
    EXPECT_EQ(std::string(loader->Content->begin(), loader->Content->end()), "PNGDATA");
    EXPECT_TRUE(web->HasInCache(url));
    ASSERT_TRUE(web->GetFilePathInCache(url).has_value());

    auto cached = web->LoadFromCacheOrDownload(url);
    // A cache hit is finished when the call returns and needs no polling. The request count of 1
    // below is the first download's.
    EXPECT_TRUE(cached->Finished);
    EXPECT_TRUE(cached->Success);
    EXPECT_EQ(server->RequestCount(), 1);
}

TEST_F(WebResourcesTest, AnErrorPageIsAFailureAndIsNotCached)
{
    const std::string url = server->Url("/missing.png");
    auto loader = web->DownloadAndCache(url);
    Wait(*loader);
    EXPECT_TRUE(loader->Finished);
    EXPECT_TRUE(loader->Fail());
    EXPECT_FALSE(loader->Content.has_value());
    EXPECT_FALSE(web->HasInCache(url));
    EXPECT_NE(loader->Diagnostic().find("404"), std::string::npos);
}

TEST_F(WebResourcesTest, AnEmptyCachedFileIsDownloadedAgain)
{
    const std::string url = server->Url("/icon.png");
    // Plants an empty file under the name the download would use. It has to count as a miss, or
    // one empty write would block the resource for good.
    ASSERT_TRUE(cache->Put(WebResources::ConvertToFileName(url), {}));
    auto loader = web->LoadFromCacheOrDownload(url);
    EXPECT_FALSE(loader->Finished);
    Wait(*loader);
    EXPECT_TRUE(loader->Success);
    EXPECT_EQ(server->RequestCount(), 1);
    // Asking the cache alone for an address never stored still returns a loader, one without
    // success, and not null.
    EXPECT_FALSE(web->LoadFromCache(server->Url("/other.png"))->Success);
}
