#include "platform/dplay/InterfaceAddress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if.h>
#include <netinet/in.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// One interface of a list: its IPv4 address (empty for one with no address, "v6" for an IPv6 one) and flags.
struct Interface {
    const char* address;
    unsigned flags;
};

// A list as getifaddrs makes it, over storage the test owns.
class InterfaceList {
public:
    explicit InterfaceList(const std::vector<Interface>& interfaces) {
        entries_.resize(interfaces.size());
        for (std::size_t index = 0; index < interfaces.size(); ++index) {
            ifaddrs& entry = entries_[index];
            entry.ifa_flags = interfaces[index].flags;
            entry.ifa_next = index + 1 < interfaces.size() ? &entries_[index + 1] : nullptr;
            const std::string address = interfaces[index].address;
            if (address == "v6") {
                sockaddr_in6& six = sixes_.emplace_back();
                six.sin6_family = AF_INET6;
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&six);
            } else if (!address.empty()) {
                sockaddr_in& four = fours_.emplace_back();
                four.sin_family = AF_INET;
                inet_pton(AF_INET, address.c_str(), &four.sin_addr);
                entry.ifa_addr = reinterpret_cast<sockaddr*>(&four);
            }
        }
    }
    const ifaddrs* First() const { return entries_.empty() ? nullptr : &entries_[0]; }

private:
    std::vector<ifaddrs> entries_;
    std::deque<sockaddr_in> fours_;
    std::deque<sockaddr_in6> sixes_;
};

constexpr unsigned kUp = IFF_UP;
constexpr unsigned kLoopback = IFF_UP | IFF_LOOPBACK;

// The first IPv4 address of an interface that is up and no loopback; the others, and lists without one, give none.
TEST(InterfaceAddressTest, TakesTheFirstUpNonLoopbackIPv4Address) {
    const struct {
        const char* what;
        std::vector<Interface> interfaces;
        const char* expected;
    } cases[] = {
        {"loopback first", {{"127.0.0.1", kLoopback}, {"192.168.0.10", kUp}, {"10.0.0.1", kUp}}, "192.168.0.10"},
        {"loopback alone", {{"127.0.0.1", kLoopback}}, ""},
        {"no interfaces", {}, ""},
        {"down, no address and IPv6 skipped", {{"10.0.0.1", 0}, {"", kUp}, {"v6", kUp}, {"10.0.0.2", kUp}}, "10.0.0.2"},
    };
    for (const auto& test : cases) {
        const InterfaceList list(test.interfaces);
        EXPECT_EQ(dplay::FirstOutwardIPv4(list.First()), test.expected) << test.what;
    }
}

} // namespace
