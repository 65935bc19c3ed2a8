#include "engine/platform/device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/platform/log.h"

#ifndef BUSLINE_VERSION
#error "BUSLINE_VERSION must be defined by the build (the project version)"
#endif

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxUrlLength = 2048;

int readMemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    long long kb = 0;
    std::string unit;
    while (in >> name >> kb) {
        std::getline(in, unit);
        if (name == "MemTotal:") return static_cast<int>(kb / 1024);
    }
    // Not Linux, or /proc is not mounted: the C library still knows the page count.
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// The interfaces (other than loopback) that are up and running with a usable address, by family.
struct UsableInterfaces {
    std::set<std::string> v4;
    std::set<std::string> v6;
};

UsableInterfaces usableInterfaces() {
    UsableInterfaces out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || !a->ifa_name) continue;
        unsigned flags = a->ifa_flags;
        // Up but not running means no carrier (a cable pulled, a radio off).
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (a->ifa_addr->sa_family == AF_INET) {
            auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            std::uint32_t addr = ntohl(in->sin_addr.s_addr);
            // A self-assigned link-local address (169.254/16) is what a host gets when nobody answered.
            if ((addr & 0xffff0000u) == 0xa9fe0000u) continue;
            out.v4.insert(a->ifa_name);
        } else if (a->ifa_addr->sa_family == AF_INET6) {
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            // Every IPv6 interface has a link-local address; only a wider one can reach the internet.
            if (IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) || IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) continue;
            out.v6.insert(a->ifa_name);
        }
    }
    freeifaddrs(list);
    return out;
}

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT

// /proc/net/route: "Iface Destination Gateway Flags RefCnt Use Metric Mask ..." with hex fields.
bool hasDefaultRouteV4(const std::set<std::string>& ifaces) {
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
        if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
        unsigned fl = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
        if (dest == "00000000" && mask == "00000000" && (fl & kRouteUp) && !(fl & kRouteReject) &&
            ifaces.count(iface)) {
            return true;
        }
    }
    return false;
}

// /proc/net/ipv6_route: "dest plen src splen nexthop metric refcnt use flags iface", no header.
bool hasDefaultRouteV6(const std::set<std::string>& ifaces) {
    std::ifstream in("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string dest, plen, src, splen, nexthop, metric, refcnt, use, flags, iface;
        if (!(f >> dest >> plen >> src >> splen >> nexthop >> metric >> refcnt >> use >> flags >> iface))
            continue;
        unsigned fl = static_cast<unsigned>(std::strtoul(flags.c_str(), nullptr, 16));
        if (dest == std::string(32, '0') && plen == "00" && (fl & kRouteUp) && !(fl & kRouteReject) &&
            ifaces.count(iface)) {
            return true;
        }
    }
    return false;
}

bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The characters a URL may hold as they are (RFC 3986: unreserved, reserved and '%'). Everything else,
// including spaces, controls, quotes, backslashes and any byte above 0x7f, must arrive percent-encoded.
// Refusing raw non-ASCII also shuts out look-alike and right-to-left tricks in an address shown to nobody.
bool isUrlCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Log text for a refused address: one line, printable, not endless.
std::string describeForLog(std::string_view url) {
    std::string out;
    for (unsigned char c : url.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

Device::Device(Log& log) : log_(log), version_(BUSLINE_VERSION) {}

int Device::systemMemoryMB() const {
    if (memoryOverride_) return *memoryOverride_;
    static const int measured = readMemoryMB();  // the machine's memory does not change while we run
    return measured;
}

bool Device::internetReachable() const {
    if (reachOverride_) return *reachOverride_;
    UsableInterfaces ifaces = usableInterfaces();
    return (!ifaces.v4.empty() && hasDefaultRouteV4(ifaces.v4)) ||
           (!ifaces.v6.empty() && hasDefaultRouteV6(ifaces.v6));
}

std::string Device::webAddressProblem(std::string_view url) {
    const std::string malformed = "only well-formed http and https addresses are opened";
    if (url.empty() || url.size() > kMaxUrlLength) return malformed;
    std::size_t schemeEnd;
    if (asciiStartsWithNoCase(url, "https://")) {
        schemeEnd = 8;
    } else if (asciiStartsWithNoCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        return malformed;
    }
    for (unsigned char c : url) {
        if (!isUrlCharacter(c)) return malformed;
    }
    // The authority runs to the first '/', '?' or '#'; the host is what is left without ":port".
    std::string_view authority = url.substr(schemeEnd);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // "https://trusted.example@evil.example/" goes to evil.example while it reads as trusted.example: no
    // link of the game needs a user name, so an address that carries one is never opened.
    if (authority.find('@') != std::string_view::npos)
        return "it carries a user name before its server (user@server), which can disguise the real server";
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        auto close = host.find(']');
        if (close == std::string_view::npos || close == 1) return malformed;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return malformed;
        host = host.substr(0, close + 1);
        authority = rest;
    } else {
        auto colon = host.find(':');
        authority = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty()) return malformed;
    // What follows the host, if anything, is ":digits".
    if (!authority.empty()) {
        if (authority.size() > 6) return malformed;
        for (char c : authority.substr(1)) {
            if (c < '0' || c > '9') return malformed;
        }
    }
    return {};
}

bool Device::isSafeWebAddress(std::string_view url) {
    return webAddressProblem(url).empty();
}

bool Device::openUrl(std::string_view url) {
    if (std::string problem = webAddressProblem(url); !problem.empty()) {
        log_.error("refused to open the address \"" + describeForLog(url) + "\": " + problem);
        return false;
    }
    urls_.emplace_back(url);
    if (!launchBrowser_) return true;

    // The address goes to the opener as one argument of its own; no shell ever reads it.
    const std::string& address = urls_.back();
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        log_.error("could not start the browser for " + address + ": " + std::strerror(rc));
        return false;
    }
    // The game does not wait for the browser, but the finished opener must still be collected, or it stays
    // behind as a zombie for as long as the game runs.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Device::resetEffects() {
    urls_.clear();
    quitRequested_ = false;
    vibrations_ = 0;
    sleep_ = SleepTimeout::System;
}

}  // namespace engine
