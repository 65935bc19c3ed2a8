// A small HTTP server on 127.0.0.1 for remote-configuration tests: started by the test itself on a free
// port, serving a few fixed answers, and stopped (with any held request released) when it goes away.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LoopbackServer {
public:
    // The answers, by path:
    //   /config     the body set with setConfig (200)
    //   /status/N   status N with a small body
    //   /big        a well-formed document larger than `bigBytes`
    // and silentUrl() is a port that accepts connections and never answers (a server that hangs).
    explicit LoopbackServer(std::size_t bigBytes = 200 * 1024) {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.set_content(config_, "application/json");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("{\"error\": true}", "application/json");
        });
        server_.Get("/big", [bigBytes](const httplib::Request&, httplib::Response& res) {
            std::string body = "{\"padding\": \"" + std::string(bigBytes, 'x') + "\"}";
            res.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        if (silent_ >= 0) ::close(silent_);
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool running() const { return port_ > 0 && server_.is_running(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void setConfig(std::string body) {
        std::lock_guard lock(mutex_);
        config_ = std::move(body);
    }

    // A listening socket that is never accepted from: the connection opens, the answer never comes.
    std::string silentUrl() {
        if (silent_ < 0) {
            int port = 0;
            silent_ = boundSocket(port);
            ::listen(silent_, 8);
            silentPort_ = port;
        }
        return "http://127.0.0.1:" + std::to_string(silentPort_) + "/config";
    }
    // An address on loopback where nothing listens: a port that was free a moment ago.
    static std::string unreachableUrl() {
        int port = 0;
        int fd = boundSocket(port);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(port) + "/config";
    }

    static int boundSocket(int& port) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        return fd;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    int silent_ = -1;
    int silentPort_ = 0;
    std::string config_ = "{}";
};

// A hostile server on 127.0.0.1: it accepts every connection and sends its status line one byte every
// `interval`, never finishing the headers, so a read timeout that restarts with every byte never fires.
// It gives up after `giveUpAfter` (a client without a deadline of its own then ends at last instead of
// hanging the test), and it records whether a client hung up on it while it was still dripping.
class DripServer {
public:
    explicit DripServer(std::chrono::milliseconds interval = std::chrono::milliseconds(20),
                        std::chrono::milliseconds giveUpAfter = std::chrono::seconds(10))
        : interval_(interval), giveUpAfter_(giveUpAfter) {
        int port = 0;
        listener_ = LoopbackServer::boundSocket(port);
        port_ = port;
        ::listen(listener_, 8);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~DripServer() {
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        for (auto& t : connections_)
            t.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    int accepted() const { return accepted_; }
    bool dripping() const { return dripping_ > 0; }
    bool clientHungUp() const { return hungUp_; }
    // The server reached `giveUpAfter` with a client still connected.
    bool gaveUp() const { return gaveUp_; }
    // Polls (in real time, at most `within`) until a client has hung up.
    bool waitForHangUp(std::chrono::milliseconds within) const {
        auto until = std::chrono::steady_clock::now() + within;
        while (!hungUp_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return hungUp_;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            ++dripping_;
            connections_.emplace_back([this, fd] { drip(fd); });
        }
    }
    void drip(int fd) {
        const std::string status =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Padding: " + std::string(4096, 'x');
        auto giveUp = std::chrono::steady_clock::now() + giveUpAfter_;
        for (std::size_t i = 0; !stop_ && std::chrono::steady_clock::now() < giveUp; ++i) {
            // The request is read and ignored; an end of stream means the client hung up.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(interval_.count())) > 0) {
                char buf[512];
                if (::recv(fd, buf, sizeof buf, 0) <= 0) {
                    hungUp_ = true;
                    break;
                }
                continue;
            }
            if (::send(fd, &status[i % status.size()], 1, MSG_NOSIGNAL) != 1) {
                hungUp_ = true;
                break;
            }
        }
        if (!hungUp_ && !stop_) gaveUp_ = true;
        --dripping_;
        ::close(fd);
    }

    std::chrono::milliseconds interval_;
    std::chrono::milliseconds giveUpAfter_;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> gaveUp_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> dripping_{0};
};

}  // namespace test
