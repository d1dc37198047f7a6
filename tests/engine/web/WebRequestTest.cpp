/*
 * Runs real transfers against a loopback server, local files and a closed port, and checks how
 * each outcome shows in the request's error, response code and body. Fetch starts a request and
 * waits for its end, so the checks after it look at a finished result. Route supplies the canned
 * answers, and each test that needs them starts its own server, which lives until the test's end.
 */
#include "engine/web/WebRequest.h"

#include "tests/engine/web/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using engine::WebRequest;
using engine::WebRequestOptions;
using testing_support::LoopbackHttpServer;
using testing_support::LoopbackResponse;

namespace {

constexpr std::chrono::seconds kSettle{10};  // generous bound; transfers on loopback take milliseconds

// A request that doesn't finish is reported but still returned, so tests that rely on the end
// assert IsDone themselves.
std::shared_ptr<WebRequest> Fetch(const std::string& url, WebRequestOptions options = {}) {
    auto request = WebRequest::Get(url, options);
    EXPECT_TRUE(request->WaitFor(kSettle)) << url;
    return request;
}

// Runs on the server's thread; it touches no shared state and so needs no lock. The values follow
// the field order of LoopbackResponse: status, body, content type, location, hang.
LoopbackResponse Route(const std::string& path) {
    if (path == "/ok") return {200, R"({"datetime":"2024-01-01T00:00:00+00:00"})"};
    if (path == "/empty") return {204, ""};
    if (path == "/missing") return {404, "<html>not found</html>", "text/html"};
    if (path == "/broken") return {500, "<html>oops</html>", "text/html"};
    if (path == "/redirect-ok") return {302, "", "text/plain", "/ok"};
    if (path == "/redirect-file") return {302, "", "text/plain", "file:///etc/hostname"};
    if (path == "/hang") return {200, "", "text/plain", "", true};
    return {404, ""};
}

} // namespace

// The expected result of one fetch. After a redirect, code and body are those of the final answer:
// "/redirect-ok" expects 200, not 302.
struct StatusCase {
    const char* path;
    bool error;
    long code;
    const char* body;
};

TEST(WebRequest, StatusOutsideTwoHundredsIsAnErrorAndDropsTheBody) {
    LoopbackHttpServer server(Route);
    const StatusCase cases[] = {
        {"/ok", false, 200, R"({"datetime":"2024-01-01T00:00:00+00:00"})"},
        {"/empty", false, 204, ""},
        {"/missing", true, 404, ""},
        {"/broken", true, 500, ""},
        {"/redirect-ok", false, 200, R"({"datetime":"2024-01-01T00:00:00+00:00"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = Fetch(server.Url(c.path));
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->HasError(), c.error) << request->Error();
        EXPECT_EQ(request->ResponseCode(), c.code);
        // The server does send a page with 404 and 500, so an empty text here shows that the
        // client dropped it.
        EXPECT_EQ(request->Text(), c.body);
        if (c.error) {
            EXPECT_EQ(request->Error(), "HTTP " + std::to_string(c.code));
        }
    }
}

TEST(WebRequest, RedirectToAnotherSchemeIsRefused) {
    LoopbackHttpServer server(Route);
    auto request = Fetch(server.Url("/redirect-file"));
    EXPECT_TRUE(request->HasError());
    // Nothing of the local file may reach the caller, even though a file address is accepted when
    // requested directly.
    EXPECT_TRUE(request->Bytes().empty());
}

TEST(WebRequest, FileAddressesReadLocalFilesAndOtherSchemesAreRefused) {
    const auto path = std::filesystem::temp_directory_path() / "kv_web_request_test.json";
    { std::ofstream(path) << R"({"a":1})"; }

    // An absolute path brings its own leading slash, so the address has three slashes and an empty
    // host.
    auto present = Fetch("file://" + path.string());
    EXPECT_FALSE(present->HasError()) << present->Error();
    EXPECT_EQ(present->Text(), R"({"a":1})");

    auto absent = Fetch("file://" + path.string() + ".absent");
    EXPECT_TRUE(absent->HasError());

    auto ftp = Fetch("ftp://127.0.0.1/x");
    EXPECT_TRUE(ftp->HasError());

    std::filesystem::remove(path);
}

TEST(WebRequest, ASilentServerEndsInATimeOut) {
    LoopbackHttpServer server(Route);
    WebRequestOptions options;
    // Far below the 10 seconds Fetch waits, so a finished request means that its own time limit
    // ended it.
    options.timeout = std::chrono::milliseconds(300);
    auto request = Fetch(server.Url("/hang"), options);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasError());
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(request->Error().find("imed out"), std::string::npos) << request->Error();
}

TEST(WebRequest, AbortEndsARunningRequest) {
    LoopbackHttpServer server(Route);
    auto request = WebRequest::Get(server.Url("/hang"));
    // Comes right after the start, so it may land before the connection or during the wait for an
    // answer; both must end as "aborted". The path never answers, so the request can't succeed
    // first.
    request->Abort();
    ASSERT_TRUE(request->WaitFor(kSettle));
    EXPECT_TRUE(request->HasError());
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_TRUE(WebRequest::WaitUntilIdle(kSettle));
}

TEST(WebRequest, RefusedConnectionIsAnError) {
    // Borrows a port number that was just free: the server accepts nothing and closes its listener
    // at the end of the block, so the connection below meets no listener.
    int port = 0;
    { LoopbackHttpServer closed(Route, 0); port = closed.Port(); }
    auto request = Fetch("http://127.0.0.1:" + std::to_string(port) + "/ok");
    EXPECT_TRUE(request->HasError());
    // No HTTP answer arrived, so the code stays 0.
    EXPECT_EQ(request->ResponseCode(), 0);
}
