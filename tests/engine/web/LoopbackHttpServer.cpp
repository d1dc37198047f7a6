/*
 * Answers HTTP requests on a loopback socket, one connection after another, from a single
 * background thread. The constructor binds and listens before it starts the thread, so the port is
 * known and clients can connect as soon as it returns. Run accepts a connection and Serve reads
 * the request, records its path, asks the handler and sends the answer or parks the socket. The
 * owner's thread reads the paths under a mutex and the request count as an atomic.
 */
#include "tests/engine/web/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

LoopbackHttpServer::LoopbackHttpServer(Handler h, int max) : handler(std::move(h)), maxConnections(max) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers in parallel tests don't collide;
    // getsockname reads the choice back below.
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 16) != 0) {
        ::close(listener);
        throw std::runtime_error("bind/listen failed");
    }
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, because Run uses the listener at once.
    thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping = true;
    // Joining comes before closing: afterwards no other thread uses the listener or the hanging
    // list, which therefore needs no lock.
    if (thread.joinable()) thread.join();
    for (int client : hanging) ::close(client);
    ::close(listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> LoopbackHttpServer::Paths() const {
    std::lock_guard lock(pathsMutex);
    return paths;
}

void LoopbackHttpServer::Run() {
    int served = 0;
    // With a limit of 0 the loop ends at once, yet the port stays open until the destructor.
    while (!stopping && served < maxConnections) {
        pollfd entry{listener, POLLIN, 0};
        // The short wait lets the loop see the stop flag about every 20 ms; a blocking accept
        // could hold up the destructor forever.
        if (::poll(&entry, 1, 20) <= 0) continue;
        int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        ++served;
        Serve(client);
    }
}

void LoopbackHttpServer::Serve(int client) {
    std::string request;
    char buffer[2048];
    // Reads up to the blank line that ends the headers; a body is not waited for. The whole text
    // is searched because the blank line may arrive split over two reads.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd entry{client, POLLIN, 0};
        if (::poll(&entry, 1, 2000) <= 0) break;
        ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
    }
    std::string path = "/";
    const auto firstSpace = request.find(' ');
    if (firstSpace != std::string::npos) {
        const auto secondSpace = request.find(' ', firstSpace + 1);
        // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, giving 3 characters from index 4:
        // "/ok". Without a second space the length is huge and substr takes the rest.
        path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    }
    {
        std::lock_guard lock(pathsMutex);
        paths.push_back(path);
    }
    // Counted after the path is stored, so whoever sees a count of n finds at least n paths.
    ++requests;

    const LoopbackResponse response = handler(path);
    if (response.hang) {
        // The socket stays open so that the client meets silence, not a closed connection.
        hanging.push_back(client);
        return;
    }
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " Test\r\n" +
                       "Content-Type: " + response.contentType + "\r\n" +
                       "Content-Length: " + std::to_string(response.body.size()) + "\r\n" +
                       (response.location.empty() ? "" : "Location: " + response.location + "\r\n") +
                       "Connection: close\r\n\r\n" + response.body;
    size_t sent = 0;
    while (sent < text.size()) {
        // A client that timed out or aborted may be gone; the flag turns the resulting SIGPIPE,
        // which would end the test process, into an error return. A send may also take only part
        // of the text, hence the loop.
        ssize_t n = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

} // namespace testing_support
