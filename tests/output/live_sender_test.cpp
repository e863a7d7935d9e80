// Live output to a receiver on the loopback address: universes, channel
// data, sequence numbers, frame rate, blackout on stop, and a network error
// that stops the stream.
#include "output/live_sender.h"

#include <gtest/gtest.h>

#include <map>

#include "dmx_receiver.h"
#include "output/sd_error.h"
#include "sd_test_project.h"

namespace pixora {
namespace {

using test::bytes;
using namespace std::chrono_literals;

// Drives live_sender against a loopback receiver or a recording packet_link and checks what goes
// out. live_project builds two one-port controllers of 200 RGB lamps whose cells carry the frame
// in R, so any packet tells its frame. Its job method returns a live_job for frames 0 to 39 with a
// 20 ms step. The tests check per-universe data and sequence numbers, the measured rate, blackout
// and termination on stop, a send error halting the stream, target choice per controller and for
// multicast, following a given frame, and refusal of jobs that cannot play.
constexpr int kSlots = 200;  // 600 RGB channels: universes of 510 and 90 channels
constexpr int kFrames = 40;

// Two controllers of one port; lamp n of controller j at row j, column n.
// Cell (j, n) of frame k is R = k, G = n, B = j: a packet tells its frame.
struct live_project {
    test::sd_project project{1, kSlots, 2, kSlots, kFrames};

    // Controller j's lamps fill row j in slot order, so channels 3n to 3n + 2 of controller j
    // belong to lamp n.
    live_project() {
        for (int j = 0; j < 2; ++j) {
            std::vector<test::lamp_at> lamps;
            for (int n = 0; n < kSlots; ++n) {
                lamps.push_back({0, n, j, n});
            }
            project.add_controller(lamps);
        }
        for (int k = 0; k < kFrames; ++k) {
            for (int j = 0; j < 2; ++j) {
                for (int n = 0; n < kSlots; ++n) {
                    // R is k + 1, which is never 0 for a show frame, so a blackout cannot pass for
                    // frame 0; with 40 frames it stays under 256.
                    project.set_cell(
                        k, j, n,
                        {static_cast<std::uint8_t>(k + 1), static_cast<std::uint8_t>(n),
                         static_cast<std::uint8_t>(j), 0});
                }
            }
        }
        project.save_frames();
    }

    live_job job(live_protocol protocol, std::vector<std::string> targets) const {
        output_settings s;
        s.protocol = protocol;
        s.targets = std::move(targets);
        s.priority = 150;
        // The 20 ms value is what the rate check below expects as 50 frames a second.
        return live_job{channel_map(project.controllers, test::layout_of(1, kSlots), {2, kSlots}),
                        s,
                        project.job.frame_file,
                        0,
                        kFrames - 1,
                        false,
                        false,
                        20ms,
                        "Pixora",
                        nullptr};
    }
};

// Universe u's expected data in frame k (controller (u - 1) / 2).
bytes expected(int universe, int k) {
    // Universes 1 and 2 belong to controller 0, and 3 and 4 to controller 1. Odd universes carry
    // channels 0 to 509 and even ones 510 to 599; for universe 4 at channel 510, n is 170 and 510
    // % 3 is 0, so the byte is k + 1.
    const int j = (universe - 1) / 2;
    const int first = (universe - 1) % 2 * 510;
    const int count = first == 0 ? 510 : 90;
    bytes out;
    for (int c = first; c < first + count; ++c) {
        const int n = c / 3;
        out.push_back(static_cast<std::uint8_t>(c % 3 == 0 ? k + 1 : c % 3 == 1 ? n : j));
    }
    return out;
}

struct protocol_case {
    live_protocol protocol;
    std::optional<test::dmx_packet> (*parse)(const std::vector<std::uint8_t>&);
};

TEST(LiveSender, PlaysEveryUniverseAtItsRateThenBlacksOut) {
    const protocol_case cases[] = {{live_protocol::e131, test::parse_e131},
                                   {live_protocol::artnet, test::parse_artdmx}};
    const live_project show;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(protocol_name(c.protocol)));
        const bool e131 = c.protocol == live_protocol::e131;
        test::loopback_receiver receiver;
        live_stats stats;
        {
            // The sender is destroyed at the end of this block, before the wait for late
            // datagrams.
            live_sender sender(show.job(c.protocol, {receiver.target()}));
            sender.start();
            sender.wait();
            sender.stop();
            stats = sender.stats();
        }
        std::this_thread::sleep_for(50ms);  // the last datagrams reach the receiver
        EXPECT_TRUE(stats.error.empty()) << stats.error;
        // Frames may be dropped under load, but none may go unaccounted for.
        EXPECT_EQ(stats.frames_sent + stats.frames_dropped, kFrames);
        // Frames, then one blackout, then (E1.31) three stream-terminated packets.
        const std::int64_t per_universe = stats.frames_sent + 1 + (e131 ? 3 : 0);
        // Each entry must be twice per_universe, matching the two universes each controller sends.
        EXPECT_EQ(stats.packets, (std::vector<std::int64_t>{2 * per_universe, 2 * per_universe}));

        std::map<int,
                 std::vector<std::pair<std::chrono::steady_clock::time_point, test::dmx_packet>>>
            by_universe;
        for (const auto& d : receiver.received()) {
            const auto p = c.parse(d.bytes);
            ASSERT_TRUE(p) << "a datagram the receiver cannot read";
            by_universe[p->universe].emplace_back(d.at, *p);
        }
        ASSERT_EQ(by_universe.size(), 4u);
        for (auto& [universe, packets] : by_universe) {
            SCOPED_TRACE("universe " + std::to_string(universe));
            ASSERT_EQ(static_cast<std::int64_t>(packets.size()), per_universe);
            int last_frame = -1;
            for (std::size_t i = 0; i < packets.size(); ++i) {
                const auto& p = packets[i].second;
                if (i > 0) {
                    const int prev = packets[i - 1].second.sequence;
                    // E1.31 sequences wrap from 255 to 0, while ArtDmx skips 0 and wraps from 255
                    // to 1: 255 % 255 + 1 = 1.
                    EXPECT_EQ(p.sequence, e131 ? (prev + 1) % 256 : prev % 255 + 1);
                }
                if (e131) {
                    EXPECT_EQ(p.priority, 150);
                    // Only the final three packets carry the stream-terminated flag.
                    EXPECT_EQ(p.terminated, i >= packets.size() - 3);
                }
                bytes data = p.data;
                data.resize(universe % 2 ? 510 : 90);  // ArtDmx pads to an even length
                // Packets after the last sent frame are the blackout and the termination packets,
                // and each must be all zero.
                if (static_cast<std::int64_t>(i) >= stats.frames_sent) {
                    EXPECT_EQ(data, bytes(data.size(), 0)) << "blackout";
                    continue;
                }
                // Frames must rise; drops may skip numbers but must never reorder them.
                const int k = data[0] - 1;
                EXPECT_GT(k, last_frame);
                last_frame = k;
                EXPECT_EQ(data, expected(universe, k));
            }
            EXPECT_EQ(last_frame, kFrames - 1);
            // Frames of the show per second of arrival time: the slope of a
            // least-squares line through every frame, so one packet delayed by a
            // busy machine does not decide the rate.
            const auto frames = static_cast<std::size_t>(stats.frames_sent);
            const auto start = packets.front().first;
            double st = 0, sk = 0, stt = 0, stk = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                const double t = std::chrono::duration<double>(packets[i].first - start).count();
                const double k = packets[i].second.data[0];
                st += t;
                sk += k;
                stt += t * t;
                stk += t * k;
            }
            const double n = static_cast<double>(frames);
            // This is the least-squares slope (nΣtk − ΣtΣk) / (nΣt² − (Σt)²). Frames at 0, 0.02
            // and 0.04 s with k 1, 2, 3 give 0.12 / 0.0024 = 50.
            const double fps = (n * stk - st * sk) / (n * stt - st * st);
            EXPECT_NEAR(fps, 50.0, 2.5);
        }
    }
}

// A link that records where packets go and fails after a number of them.
class test_link final : public packet_link {
  public:
    test_link(std::vector<ipv4_endpoint>* sent, int fail_after)
        : sent_(sent), fail_after_(fail_after) {}
    // Fails once exactly fail_after_ packets are recorded, so with 10 the eleventh send fails, and
    // −1 never fails. A failed send is not recorded.
    bool send(const ipv4_endpoint& to, std::span<const std::uint8_t>, std::string& error) override {
        if (static_cast<int>(sent_->size()) == fail_after_) {
            error = "cannot send to " + endpoint_text(to) + ": Network is unreachable";
            return false;
        }
        sent_->push_back(to);
        return true;
    }

  private:
    // Owned by the test, so it must outlive the sender.
    std::vector<ipv4_endpoint>* sent_;
    int fail_after_;
};

TEST(LiveSender, NetworkErrorStopsTheStreamAndIsReportedOnce) {
    const live_project show;
    std::vector<ipv4_endpoint> sent;
    auto job = show.job(live_protocol::artnet, {"127.0.0.1"});
    // Looping keeps the stream going, so only the error can end it.
    job.loop = true;
    // Frames one and two use 8 packets across four universes; the third frame sends 2 more, and
    // its third universe fails.
    job.link = std::make_unique<test_link>(&sent, 10);
    live_sender sender(std::move(job));
    sender.start();
    sender.wait();
    const auto stats = sender.stats();
    EXPECT_FALSE(stats.running);
    EXPECT_EQ(stats.error, "cannot send to 127.0.0.1:6454: Network is unreachable");
    EXPECT_EQ(sent.size(), 10u);
    EXPECT_EQ(stats.frames_sent, 2);  // four universes a frame; the third frame failed
    sender.stop();
    EXPECT_EQ(sent.size(), 10u);  // no blackout after an error: the network is gone
}

TEST(LiveSender, TargetsPerControllerAndMulticastGroups) {
    const live_project show;
    struct target_case {
        live_protocol protocol;
        bool multicast;
        std::vector<std::string> targets;
        std::vector<std::string> universe_targets;  // universes 1..4
    };
    // Unicast targets go to controllers in order, with default ports 5568 for E1.31 and 6454 for
    // Art-Net, and a single target serves both controllers. Multicast with no targets sends each
    // universe to its own group.
    const target_case cases[] = {
        {live_protocol::e131,
         false,
         {"10.0.0.5", "10.0.0.6:6000"},
         {"10.0.0.5:5568", "10.0.0.5:5568", "10.0.0.6:6000", "10.0.0.6:6000"}},
        {live_protocol::artnet,
         false,
         {"10.0.0.7"},
         {"10.0.0.7:6454", "10.0.0.7:6454", "10.0.0.7:6454", "10.0.0.7:6454"}},
        {live_protocol::e131,
         true,
         {},
         {"239.255.0.1:5568", "239.255.0.2:5568", "239.255.0.3:5568", "239.255.0.4:5568"}},
    };
    for (const auto& c : cases) {
        std::vector<ipv4_endpoint> sent;
        auto job = show.job(c.protocol, c.targets);
        job.settings.multicast = c.multicast;
        // Playing only frame 0 keeps the run short, and its four universes are the first four
        // sends, in order.
        job.last_frame = 0;
        job.link = std::make_unique<test_link>(&sent, -1);
        live_sender sender(std::move(job));
        sender.start();
        sender.wait();
        ASSERT_GE(sent.size(), 4u);
        for (int u = 0; u < 4; ++u) {
            EXPECT_EQ(endpoint_text(sent[u]), c.universe_targets[u]);
        }
    }
}

TEST(LiveSender, FollowsTheFrameItIsGiven) {
    const live_project show;
    test::loopback_receiver receiver;
    auto job = show.job(live_protocol::e131, {receiver.target()});
    job.follow = true;
    job.step = 5ms;
    live_sender sender(std::move(job));
    sender.show_frame(7);
    sender.start();
    for (const int k : {7, 3, 99}) {  // 99 is past the show: its last frame
        sender.show_frame(k);
        std::this_thread::sleep_for(40ms);
        // current_frame is clamped to the last frame, so 99 reads as 39.
        EXPECT_EQ(sender.stats().current_frame, std::min(k, kFrames - 1));
    }
    EXPECT_TRUE(sender.stats().running);  // a follower plays until stopped
    sender.stop();
    std::this_thread::sleep_for(30ms);
    std::vector<int> frames;  // universe 1's frames as received, blackout as 0
    for (const auto& d : receiver.received()) {
        const auto p = test::parse_e131(d.bytes);
        ASSERT_TRUE(p);
        if (p->universe == 1 && (frames.empty() || frames.back() != p->data[0])) {
            frames.push_back(p->data[0]);
        }
    }
    // The R values seen are frame + 1: 7 gives 8, 3 gives 4, 99 clamps to 39 and gives 40, and the
    // blackout gives 0. Repeats are collapsed, so the 5 ms step does not matter.
    EXPECT_EQ(frames, (std::vector<int>{8, 4, kFrames, 0}));
}

// Each job is refused at construction: one with no target, one with a port above 65535, and one
// whose last frame is one past the show.
TEST(LiveSender, RefusesWhatCannotPlay) {
    const live_project show;
    auto no_target = show.job(live_protocol::e131, {});
    EXPECT_THROW(live_sender{std::move(no_target)}, sd_error);
    auto bad_port = show.job(live_protocol::e131, {"127.0.0.1:99999"});
    EXPECT_THROW(live_sender{std::move(bad_port)}, sd_error);
    auto past_end = show.job(live_protocol::e131, {"127.0.0.1"});
    past_end.last_frame = kFrames;
    EXPECT_THROW(live_sender{std::move(past_end)}, sd_error);
}

}  // namespace
}  // namespace pixora
