#pragma once

// HTTP GET requests that run on the web worker thread and are polled from the main thread.
//
// A request is created and sent by Get(); a routine then tests IsDone() once per frame. The result
// fields are written once by the worker and read only after IsDone() returned true. HTTPS peers are
// verified, every request has a time-out, redirects stay on http/https, and any status outside
// 200-299 counts as an error. "file://" addresses are allowed for local configuration.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebRequestOptions {
    std::chrono::milliseconds timeout{10000};        // whole transfer, connection included
    std::chrono::milliseconds connectTimeout{5000};  // connection phase only
};

class WebRequest {
public:
    // Creates the request and hands it to the worker at once. Never null.
    static std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // ---- Polling (any thread) -------------------------------------------------------------
    bool IsDone() const;                      // finished, successfully or not
    bool WaitFor(std::chrono::milliseconds limit) const; // blocks until done or the limit passes

    // ---- Result (valid once IsDone() is true) ---------------------------------------------
    bool HasError() const;                    // transport error, time-out, refused scheme or non-2xx
    const std::string& Error() const;         // empty when no error
    long ResponseCode() const;                // HTTP status; 0 for file:// and transport errors
    const std::vector<std::uint8_t>& Bytes() const;
    std::string Text() const;                 // the body as text (UTF-8 as received)

    // Cancels a running request: it finishes with the error "aborted". Nothing once done.
    void Abort();

    const std::string& Url() const { return url; }

    // Blocks until no request is in flight or the limit passes; true when idle. For tests and tools
    // that need a transfer to settle between two manual frames.
    static bool WaitUntilIdle(std::chrono::milliseconds limit);

    struct State;                             // shared with the worker
private:
    explicit WebRequest(std::string url);
    std::string url;
    std::shared_ptr<State> state;
};

} // namespace engine
