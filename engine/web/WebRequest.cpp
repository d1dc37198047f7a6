/*
 * Runs GET transfers on one background thread and hands each result back through a State shared by
 * the request handle and the worker. Get queues the State and wakes the worker, which makes a curl
 * transfer of it, drives it beside the others and ends it in Finish, where the result is published
 * and waiters are woken. The worker starts with the first call that needs it and is destroyed at
 * program exit; from then on workerGone keeps requests from reaching it.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

// Shared between the request handle (main thread) and the worker. The result fields are written by
// the worker before `done` is set under `mutex`, and read only after `done` is seen.
struct WebRequest::State {
    std::string url;
    WebRequestOptions options;

    mutable std::mutex mutex;
    mutable std::condition_variable finished;
    bool done = false;
    // Atomic because the handle sets it and the worker tests it without taking the mutex.
    std::atomic<bool> abortRequested{false};

    std::string error;
    long responseCode = 0;
    std::vector<std::uint8_t> body;
    // curl writes into this buffer through a raw pointer during the transfer, so it has to live as
    // long as the easy handle.
    char curlError[CURL_ERROR_SIZE] = {};
};

namespace {

std::atomic<bool> workerGone{false};  // set once the worker has been destroyed at exit

// One worker thread drives every transfer through one curl multi handle.
class WebWorker {
public:
    static WebWorker& Instance() {
        static WebWorker worker;
        return worker;
    }

    void Submit(std::shared_ptr<WebRequest::State> state) {
        {
            std::lock_guard lock(queueMutex);
            // The count rises under the same lock as the push, so WaitUntilIdle cannot miss a
            // request that is still queued.
            pending.push_back(std::move(state));
            ++inFlight;
        }
        curl_multi_wakeup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

    bool WaitUntilIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(queueMutex);
        return idle.wait_for(lock, limit, [this] { return inFlight == 0; });
    }

private:
    WebWorker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The multi handle must exist before the thread starts, because Run uses it from its first
        // pass.
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    ~WebWorker() {
        // Raised first, so requests that outlive the worker stay away from it. The join comes
        // before the curl clean-up because the thread uses the multi handle until Run returns.
        workerGone = true;
        stop = true;
        curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    void Run() {
        while (!stop) {
            StartPending();
            int running = 0;
            curl_multi_perform(multi, &running);
            CollectFinished();
            CollectAborted();
            // Sleeps until a socket is ready, curl_multi_wakeup is called or 100 ms have passed;
            // without the wake-ups a new or cancelled request could wait that long.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Shutting down: whatever is still open ends with an error so no waiter hangs.
        StartPending();
        for (auto& [easy, state] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            Finish(*state, "web worker shut down", 0);
        }
        active.clear();
    }

    void StartPending() {
        // The queue is emptied under the lock but worked through outside it: Finish takes
        // queueMutex itself and would deadlock otherwise.
        std::deque<std::shared_ptr<WebRequest::State>> batch;
        {
            std::lock_guard lock(queueMutex);
            batch.swap(pending);
        }
        for (auto& state : batch) {
            if (state->abortRequested) {
                Finish(*state, "aborted", 0);
                continue;
            }
            CURL* easy = curl_easy_init();
            if (!easy) {
                Finish(*state, "could not create a transfer", 0);
                continue;
            }
            Configure(easy, *state);
            if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                curl_easy_cleanup(easy);
                Finish(*state, "could not start the transfer", 0);
                continue;
            }
            // The map's reference keeps the State alive while curl holds raw pointers into it,
            // even when the request handle is already gone.
            active.emplace(easy, std::move(state));
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* state = static_cast<WebRequest::State*>(user);
        const size_t bytes = size * count;
        if (state->abortRequested) return 0;  // makes curl stop with a write error
        // Appending needs no lock, since Bytes() gives out the body only after `done` is set.
        state->body.insert(state->body.end(), data, data + bytes);
        return bytes;
    }

    static void Configure(CURL* easy, WebRequest::State& state) {
        curl_easy_setopt(easy, CURLOPT_URL, state.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals for time-outs, which do not suit a program with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Leaves out file, so a server cannot redirect a request to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // curl takes 0 as no limit at all.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(state.options.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(state.options.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Korvet/1.0");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.curlError);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebWorker::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            auto state = it->second;
            active.erase(it);

            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            const char* scheme = nullptr;
            curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
            const bool isFile = scheme && std::string_view(scheme) == "FILE";
            // The message belongs to curl and does not survive the removal of the handle, so the
            // result is copied first.
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);

            std::string error;
            // A cancel outranks curl's result, because the refusal in OnBody arrives here as a
            // write error. A transfer that curl completed can still fail on its status: 404 gives
            // "HTTP 404", 204 gives no error.
            if (state->abortRequested) {
                error = "aborted";
            } else if (result != CURLE_OK) {
                error = state->curlError[0] ? state->curlError : curl_easy_strerror(result);
            } else if (!isFile && (code < 200 || code > 299)) {
                error = "HTTP " + std::to_string(code);
            }
            Finish(*state, std::move(error), code);
        }
    }

    void CollectAborted() {
        // Ends cancelled transfers that receive no data and so never get to the test in OnBody.
        for (auto it = active.begin(); it != active.end();) {
            if (!it->second->abortRequested) {
                ++it;
                continue;
            }
            curl_multi_remove_handle(multi, it->first);
            curl_easy_cleanup(it->first);
            Finish(*it->second, "aborted", 0);
            it = active.erase(it);
        }
    }

    void Finish(WebRequest::State& state, std::string error, long code) {
        {
            std::lock_guard lock(state.mutex);
            state.error = std::move(error);
            state.responseCode = code;
            // A failed request keeps no partial body that could be taken for a result.
            if (!state.error.empty()) state.body.clear();
            state.done = true;
        }
        state.finished.notify_all();
        {
            std::lock_guard lock(queueMutex);
            // Falls only after `done` is set, so whoever sees the worker idle finds the submitted
            // requests finished. Each Submit needs exactly one Finish to keep the count right.
            --inFlight;
        }
        idle.notify_all();
    }

    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};

    std::mutex queueMutex;                       // guards pending and inFlight
    std::condition_variable idle;
    std::deque<std::shared_ptr<WebRequest::State>> pending;
    int inFlight = 0;

    std::map<CURL*, std::shared_ptr<WebRequest::State>> active;  // worker thread only
};

} // namespace

WebRequest::WebRequest(std::string u) : url(std::move(u)), state(std::make_shared<State>()) {
    state->url = url;
}

WebRequest::~WebRequest() {
    // A request dropped while running is cancelled; the worker keeps the state alive until then.
    if (!IsDone()) Abort();
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, WebRequestOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(url));
    // Written before Submit, while no other thread knows this State.
    request->state->options = options;
    // With the worker destroyed, the request is born finished with an error, so a caller that
    // polls or waits still gets an end.
    if (workerGone) {
        std::lock_guard lock(request->state->mutex);
        request->state->error = "web worker shut down";
        request->state->done = true;
        return request;
    }
    WebWorker::Instance().Submit(request->state);
    return request;
}

bool WebRequest::IsDone() const {
    std::lock_guard lock(state->mutex);
    return state->done;
}

bool WebRequest::WaitFor(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state->mutex);
    return state->finished.wait_for(lock, limit, [this] { return state->done; });
}

bool WebRequest::HasError() const {
    std::lock_guard lock(state->mutex);
    // An unfinished request reports an error too, so test IsDone() first.
    return !state->done || !state->error.empty();
}

const std::string& WebRequest::Error() const {
    std::lock_guard lock(state->mutex);
    return state->error;
}

long WebRequest::ResponseCode() const {
    std::lock_guard lock(state->mutex);
    return state->responseCode;
}

const std::vector<std::uint8_t>& WebRequest::Bytes() const {
    // Stands in for the body until the request is done, because the worker may still be growing
    // the real one.
    static const std::vector<std::uint8_t> none;
    std::lock_guard lock(state->mutex);
    return state->done ? state->body : none;
}

std::string WebRequest::Text() const {
    const auto& bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

void WebRequest::Abort() {
    if (IsDone()) return;
    // Only raises the flag: the worker ends the request on its own thread, so IsDone() may stay
    // false for a moment after this.
    state->abortRequested = true;
    if (!workerGone) WebWorker::Instance().Wake();
}

bool WebRequest::WaitUntilIdle(std::chrono::milliseconds limit) {
    return workerGone || WebWorker::Instance().WaitUntilIdle(limit);
}

} // namespace engine
