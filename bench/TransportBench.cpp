// A lock-step frame's round trip between two machines over loopback through the network transport: the client
// sends a frame, the host takes it from its queue and answers with its own, the client takes that. The transport
// threads service their sockets on their own, so this is what a frame waits besides the network itself.
#include "net/DirectPlayTransport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A host frame of a quiet step is a few dozen bytes; one with orders a few hundred.
void BM_FrameRoundTrip(benchmark::State& state) {
    char pattern[] = "/tmp/tavo-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        QN_Net::DirectPlayTransport host;
        QN_Net::DirectPlayTransport client;
        host.dp_startup(nullptr);
        client.dp_startup(nullptr);
        QN_Net::dp_settings settings;
        settings.port = 0;
        host.dp_host("Host", settings, 2, nullptr);
        if (!client.dp_connect("127.0.0.1", host.HostPort(), "Client", nullptr)) {
            state.SkipWithError("no join over loopback");
        }
        while (host.dp_player_count() < 2) {
            host.dp_pump();
        }
        const std::vector<std::uint8_t> frame(static_cast<std::size_t>(state.range(0)), 0x5A);
        std::vector<double> trips;
        std::vector<std::uint8_t> message;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            client.dp_send(frame);
            while (!host.dp_receive(message)) {
                host.dp_pump();
            }
            host.dp_send(message);
            while (!client.dp_receive(message)) {
                client.dp_pump();
            }
            trips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        std::sort(trips.begin(), trips.end());
        if (!trips.empty()) {
            state.counters["median_us"] = trips[trips.size() / 2];
            state.counters["p99_us"] = trips[std::min(trips.size() - 1, trips.size() * 99 / 100)];
        }
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameRoundTrip)->Arg(48)->Arg(600)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
