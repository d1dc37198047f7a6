#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each GET from a handler, serves at most a
// bounded number of connections and stops with its owner. One connection is one request.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::string location;  // sent as a Location header when not empty (redirects)
    bool hang = false;     // read the request, then never answer (until the server stops)
};

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackResponse(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler, int maxConnections = 64);
    ~LoopbackHttpServer();

    int Port() const { return port; }
    std::string Url(const std::string& path) const;   // "http://127.0.0.1:<port><path>"
    int RequestCount() const { return requests.load(); }
    std::vector<std::string> Paths() const;            // request paths in arrival order

private:
    void Run();
    void Serve(int client);

    Handler handler;
    int maxConnections;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    mutable std::mutex pathsMutex;
    std::vector<std::string> paths;
    std::vector<int> hanging;  // client sockets kept open without an answer
    std::thread thread;
};

} // namespace testing_support
