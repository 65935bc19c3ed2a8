// A small HTTP server on 127.0.0.1 for remote-configuration tests: started by the test itself on a free
// port, serving a few fixed answers, and stopped (with any held request released) when it goes away.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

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

private:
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

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    int silent_ = -1;
    int silentPort_ = 0;
    std::string config_ = "{}";
};

}  // namespace test
