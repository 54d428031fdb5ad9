// The telemetry client against a real Socket.IO 4.8 server (tests/peers/telemetry_server.js).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/socketio_client.h"
#include "engine/store/prefs.h"
#include "services/account_manager.h"
#include "services/net_manager.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kPeerDir = fs::path(CELLBOUND_CONTENT_DIR).parent_path() / "tests" / "peers";

// The Node server as a child process: lines of its standard output collected by a thread,
// commands written to its standard input.
class Peer {
public:
    bool Start(const std::string& node, const std::vector<std::string>& extra) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<std::string> args = {node, (kPeerDir / "telemetry_server.js").string()};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (chdir(kPeerDir.c_str()) != 0) _exit(126);
            execv(node.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        reader_ = std::thread([this] { ReadLoop(); });
        auto line = WaitLine("port ", 15s);
        if (!line) return false;
        port_ = std::stoi(line->substr(5));
        return true;
    }

    ~Peer() {
        if (pid_ > 0) {
            kill(pid_, SIGCONT);  // a test may have stopped it
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (stdin_ >= 0) close(stdin_);
        if (reader_.joinable()) reader_.join();
        if (stdout_ >= 0) close(stdout_);
    }

    void Command(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] auto n = write(stdin_, text.data(), text.size());
    }
    void Stop() { kill(pid_, SIGSTOP); }
    void Continue() { kill(pid_, SIGCONT); }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/publish/"; }
    std::size_t Count(const std::string& prefix) {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& l : lines_)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::vector<std::string> Lines(const std::string& prefix) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Waits (only the reader thread advances) for the n-th line starting with prefix.
    std::optional<std::string> WaitLine(const std::string& prefix, std::chrono::milliseconds limit, std::size_t n = 1) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            auto found = Lines(prefix);
            if (found.size() >= n) return found[n - 1];
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }

private:
    void ReadLoop() {
        std::string pending;
        char buf[4096];
        for (;;) {
            const ssize_t n = read(stdout_, buf, sizeof buf);
            if (n <= 0) return;
            pending.append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                std::lock_guard lock(mutex_);
                lines_.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
        }
    }
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    int port_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class TelemetryPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        node_ = testing_support::FindOnPath("node");
        if (node_.empty()) GTEST_SKIP() << "node is not installed";
        if (!fs::exists(kPeerDir / "node_modules" / "socket.io")) GTEST_SKIP() << "tests/peers/node_modules is missing (scripts/bootstrap)";
        engine::World::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::SetPersistentDataPath(dir_);
        auto& s = UlmNet::NetManager::Settings();
        s.reconnectionDelay = 50;
        s.reconnectionDelayMax = 200;
        s.timeout = 2000;
    }
    void TearDown() override {
        engine::World::Reset();  // closes the client before the peer goes
        peer_.reset();
        engine::Application::SetPersistentDataPath({});
    }
    void StartPeer(std::vector<std::string> extra = {}) {
        peer_ = std::make_unique<Peer>();
        ASSERT_TRUE(peer_->Start(node_, extra)) << "the peer did not start";
    }
    // Runs frames (which hand the client's events to the game) until pred holds or time is up.
    static bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            engine::World::Step(1.0 / 60);
            if (pred()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return pred();
    }
    static bool Online() { return UlmNet::NetManager::Instance().IsOnline(); }

    std::string node_;
    testing_support::TempDir dir_{"cellbound_peer"};
    std::unique_ptr<Peer> peer_;
};

}  // namespace

TEST_F(TelemetryPeerTest, SessionStartsAndTheServerAnswerIsApplied) {
    StartPeer();
    engine::LogCapture log;
    UlmNet::NetManager::Instance().Start(peer_->url());
    ASSERT_TRUE(PumpUntil(Online));
    const auto connection = peer_->Lines("connection ");
    ASSERT_EQ(connection.size(), 1u);
    const auto query = nlohmann::json::parse(connection[0].substr(11));
    EXPECT_EQ(query["platform"], "android");
    EXPECT_EQ(query["code"], "-1");
    EXPECT_EQ(query["version"], engine::Application::version());
    EXPECT_FALSE(query.contains("session"));
    auto init = peer_->WaitLine("event cs_init_session ", 1s);
    ASSERT_TRUE(init);
    const auto body = nlohmann::json::parse(init->substr(22));
    EXPECT_EQ(body["deviceId"], "UnSupported");
    EXPECT_EQ(peer_->Count("event cs_init_session"), 1u);
    // The answer: code stored, remote configuration laid over and stored.
    EXPECT_EQ(UlmNet::AccountManager::Instance().Code(), 57);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mvsdk_key_code"), 57);
    EXPECT_EQ(engine::PlayerPrefs::GetString("morvane_sc_remote_config"), R"({"coinUpdateLevelBase":3.0})");
    EXPECT_TRUE(log.Contains("<color=#779933>UlmNet.SCInitSession</color>"));
    EXPECT_TRUE(log.Contains("Connected"));
    // Online now: a log message reaches the server.
    UlmNet::CSLoadGameLog(1234, 2).Send();
    auto sent = peer_->WaitLine("event cs_load_game_log ", 5s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(nlohmann::json::parse(sent->substr(23))["timeLoadGame"], 1234);
}

TEST_F(TelemetryPeerTest, NothingButTheSessionStartLeavesBeforeTheAnswer) {
    StartPeer({"--no-answer"});
    UlmNet::NetManager::Instance().Start(peer_->url());
    ASSERT_TRUE(PumpUntil([] { return UlmNet::NetManager::Instance().manager->IsOpen(); }));
    ASSERT_TRUE(peer_->WaitLine("event cs_init_session", 5s));
    engine::LogCapture log;
    UlmNet::CSLoadGameLog(1, 1).Send();
    UlmNet::CSLoadGameLog(2, 1).Send(true);
    EXPECT_TRUE(log.Contains("MorvaneSDK: Not online"));
    EXPECT_EQ(UlmNet::NetManager::Instance().queueImportantMessage.size(), 1u);
    // The server's session answer sends the queued one, and only it.
    peer_->Command(R"(emit sc_init_session {"code":9})");
    ASSERT_TRUE(PumpUntil([&] { return peer_->Count("event cs_load_game_log ") >= 1; }));
    PumpUntil([] { return false; }, 300ms);
    const auto logs = peer_->Lines("event cs_load_game_log ");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(logs[0].substr(23))["timeLoadGame"], 2);
    EXPECT_TRUE(UlmNet::NetManager::Instance().queueImportantMessage.empty());
}

// Frames nested far deeper than any message end their handlers before OnData, and the client
// carries on: the next answer is applied as usual.
TEST_F(TelemetryPeerTest, DeeplyNestedServerFramesAreRefusedAndTheClientCarriesOn) {
    StartPeer({"--no-answer"});
    UlmNet::NetManager::Instance().Start(peer_->url());
    ASSERT_TRUE(PumpUntil([] { return UlmNet::NetManager::Instance().manager->IsOpen(); }));
    ASSERT_TRUE(peer_->WaitLine("event cs_init_session", 5s));
    engine::LogCapture log;
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    peer_->Command(R"(frame 2["sc_init_session",{"code":)" + nested(200000) + "}]");
    peer_->Command(R"(frame 2["sc_remote_config",{"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"d":)" + nested(50000) +
                   "}}]");
    ASSERT_TRUE(PumpUntil([&] { return log.Count("Ignored sc_") >= 2; }));
    for (const auto& line : log.lines()) {
        if (line.text.find("Ignored sc_") == std::string::npos) continue;
        EXPECT_LE(line.text.size(), 300u) << line.text.substr(0, 300);
    }
    EXPECT_FALSE(Online());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("morvane_sc_remote_config"));
    peer_->Command(R"(emit sc_init_session {"code":9})");
    ASSERT_TRUE(PumpUntil(Online));
    EXPECT_EQ(UlmNet::AccountManager::Instance().Code(), 9);
}

TEST_F(TelemetryPeerTest, ReconnectsAfterTheServerDropsTheConnection) {
    StartPeer();
    engine::LogCapture log;
    UlmNet::NetManager::Instance().Start(peer_->url());
    ASSERT_TRUE(PumpUntil(Online));
    const std::string firstId = UlmNet::NetManager::Instance().manager->Id();
    ASSERT_FALSE(firstId.empty());
    peer_->Command("drop");
    ASSERT_TRUE(PumpUntil([&] { return peer_->Count("connection ") >= 2 && Online(); }));
    const auto second = nlohmann::json::parse(peer_->Lines("connection ")[1].substr(11));
    EXPECT_EQ(second["session"], firstId);
    EXPECT_EQ(peer_->Count("event cs_init_session"), 2u);
    EXPECT_NE(UlmNet::NetManager::Instance().manager->Id(), firstId);
    for (const char* line : {"OnDisconnect", "ReconnectAttempt", "Reconnecting", "Reconnected"}) EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(TelemetryPeerTest, NoReconnectAfterAServerDisconnect) {
    StartPeer();
    UlmNet::NetManager::Instance().Start(peer_->url());
    ASSERT_TRUE(PumpUntil(Online));
    peer_->Command("disconnect");
    ASSERT_TRUE(PumpUntil([] { return !UlmNet::NetManager::Instance().manager->IsOpen(); }));
    // Several reconnection delays (at most 200 ms each here) pass without a new connection.
    PumpUntil([] { return false; }, 1000ms);
    EXPECT_EQ(peer_->Count("connection "), 1u);
}

TEST_F(TelemetryPeerTest, ConnectErrorStopsReconnecting) {
    StartPeer();
    peer_->Command("refuse on");
    ASSERT_TRUE(peer_->WaitLine("ok refuse", 5s));
    engine::net::ClientOptions options;
    options.reconnectionDelay = 50;
    options.reconnectionDelayMax = 100;
    engine::net::SocketIOClient client(peer_->url(), options);
    std::vector<std::string> errors;
    int attempts = 0;
    client.On("error", [&](const std::string& e) { errors.push_back(e); });
    client.On("reconnect_attempt", [&](const std::string&) { ++attempts; });
    client.Open();
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0], "refused by test");
    PumpUntil([] { return false; }, 500ms);
    EXPECT_EQ(attempts, 0);
    EXPECT_FALSE(client.IsOpen());
}

TEST_F(TelemetryPeerTest, HeartbeatIsAnswered) {
    StartPeer({"--ping-interval", "100", "--ping-timeout", "300"});
    engine::net::SocketIOClient client(peer_->url(), {});
    int disconnects = 0;
    client.On("disconnect", [&](const std::string&) { ++disconnects; });
    client.Open();
    ASSERT_TRUE(PumpUntil([&] { return client.IsOpen(); }));
    // Each heartbeat line is a pong the server received; unanswered pings would end the connection.
    ASSERT_TRUE(PumpUntil([&] { return peer_->Count("heartbeat") >= 5; }));
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(peer_->Count("disconnect "), 0u);
    EXPECT_TRUE(client.IsOpen());
}

TEST_F(TelemetryPeerTest, ConnectTimeoutCatchesAStoppedServer) {
    StartPeer();
    peer_->Stop();
    engine::net::ClientOptions options;
    options.timeout = 300;
    options.reconnectionDelay = 50;
    options.reconnectionDelayMax = 100;
    engine::net::SocketIOClient client(peer_->url(), options);
    std::vector<std::string> events;
    for (const char* e : {"error", "reconnect_attempt", "reconnect_error", "reconnect", "connect"})
        client.On(e, [&events, e](const std::string& arg) { events.push_back(std::string(e) + ":" + arg); });
    client.Open();
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(events[0], "error:timeout");
    EXPECT_EQ(events[1], "reconnect_attempt:1");
    peer_->Continue();
    ASSERT_TRUE(PumpUntil([&] { return client.IsOpen(); }));
    // The reconnect comes before the connect of the same connection.
    auto reconnect = std::find_if(events.begin(), events.end(), [](const std::string& s) { return s.rfind("reconnect:", 0) == 0; });
    ASSERT_NE(reconnect, events.end());
    EXPECT_EQ(events.back().rfind("connect:", 0), 0u);
    EXPECT_LT(reconnect - events.begin(), static_cast<long>(events.size()) - 1);
}

TEST_F(TelemetryPeerTest, RealDelaysReconnectAfterADrop) {
    UlmNet::NetManager::Settings() = UlmNet::ConnectionSettings{};  // 1 s to 5 s, 20 s timeout
    StartPeer();
    UlmNet::NetManager::Instance().Start(peer_->url());
    ASSERT_TRUE(PumpUntil(Online, 25s));
    peer_->Command("drop");
    ASSERT_TRUE(PumpUntil([] { return !UlmNet::NetManager::Instance().manager->IsOpen(); }, 25s));
    ASSERT_TRUE(PumpUntil([&] { return peer_->Count("connection ") >= 2 && Online(); }, 25s));
}

TEST_F(TelemetryPeerTest, DesktopRunWithoutAServerRetriesQuietly) {
    // A port with nothing behind it: refused at once, retried at the short delays.
    int freePort;
    {
        StartPeer();
        freePort = std::stoi(peer_->url().substr(17));
        peer_.reset();
    }
    engine::LogCapture log;
    UlmNet::NetManager::Instance().Start("http://127.0.0.1:" + std::to_string(freePort) + "/publish/");
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("retrying quietly"); }));
    const std::size_t attempts = log.Count("ReconnectAttempt");
    PumpUntil([] { return false; }, 800ms);
    EXPECT_EQ(log.Count("ReconnectAttempt"), attempts);
    EXPECT_LE(log.Count("OnError"), static_cast<std::size_t>(UlmNet::NetManager::kLoudFailures));
}

namespace {

// The server closes the first session this many milliseconds after its sc_init_session.
class QueuedMessagesPeerTest : public TelemetryPeerTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr std::size_t kLarge = 8'000'000;  // long enough to be cut off in the middle
    // Queued: a small message, the large one, another small one.
    using Counts = std::array<std::size_t, 3>;

    static void WriteQueue() {
        std::deque<std::shared_ptr<UlmNet::CSMessage>> queue;
        queue.push_back(std::make_shared<UlmNet::CSLoadGameLog>(7, 1));
        queue.push_back(std::make_shared<UlmNet::CSLevelLog>(3, std::string(kLarge, 'x'), 60, "win", "map"));
        queue.push_back(std::make_shared<UlmNet::CSLoadGameLog>(8, 1));
        ASSERT_TRUE(UlmNet::NetManager::ByteArrayToFile(UlmNet::NetManager::QueueFilePath(), *UlmNet::NetManager::ObjectToByteArray(&queue)));
    }
    static Counts OnFile() {
        Counts n{};
        for (const auto& m : UlmNet::NetManager::ByteArrayToObject(UlmNet::NetManager::FileToByteArray(UlmNet::NetManager::QueueFilePath()))) {
            const auto body = m->ToJsonObject();
            if (m->GetEvent() == "cs_level_log") ++n[1];
            else ++n[body["timeLoadGame"] == 7 ? 0 : 2];
        }
        return n;
    }
    // Event frames the server's WebSocket took whole.
    Counts Received() {
        Counts n{};
        for (const auto& line : peer_->Lines("frame ")) {
            if (line.find(R"(["cs_level_log")") != std::string::npos && std::stoul(line.substr(6)) > kLarge) ++n[1];
            if (line.find(R"(["cs_load_game_log",)") == std::string::npos) continue;
            if (line.find(R"("timeLoadGame":7,)") != std::string::npos) ++n[0];
            if (line.find(R"("timeLoadGame":8,)") != std::string::npos) ++n[2];
        }
        return n;
    }
};

}  // namespace

// A message leaves the file only once its frame has been written whole, and once its report is
// in it is no longer on file: each message is received or kept, never both, never neither.
TEST_P(QueuedMessagesPeerTest, EveryQueuedMessageIsReceivedOrStillOnFile) {
    engine::LogCapture log;  // the large message is logged in full
    WriteQueue();
    StartPeer({"--max-payload", "10000000", "--close-after-init", std::to_string(GetParam())});
    UlmNet::NetManager::Instance().Start(peer_->url());
    // A server DISCONNECT: the client stays away, so the file shows what the first session left.
    ASSERT_TRUE(PumpUntil([&] { return peer_->Count("disconnect ") == 1 && !UlmNet::NetManager::Instance().manager->IsOpen(); }, 20s));
    PumpUntil([] { return false; }, 300ms);  // the reports of the writes cut off, and the rewrite
    const Counts received = Received(), kept = OnFile();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(received[i] + kept[i], 1u) << "message " << i << ": received " << received[i] << ", on file " << kept[i];
    if (HasFailure()) return;

    // The next run sends what the file kept and empties it; nothing arrives twice.
    UlmNet::NetManager::Destroy();
    UlmNet::NetManager::Instance().Start(peer_->url());
    const Counts once{1, 1, 1};
    ASSERT_TRUE(PumpUntil([&] { return Received() == once && OnFile() == Counts{}; }));
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(Received(), once);
}

// Every emit is answered once: written when its frame went out whole (so surely for each frame
// the server took), not written when the close came first. The server stops reading, so the
// socket's buffers fill and the close finds writes still waiting.
TEST_F(TelemetryPeerTest, EachEmitReportsOnceWhetherItsFrameWasWritten) {
    StartPeer();
    engine::net::SocketIOClient client(peer_->url(), {});
    client.Open();
    ASSERT_TRUE(PumpUntil([&] { return client.IsOpen(); }));
    peer_->Stop();
    constexpr int kEmits = 60;  // 30 MB, more than loopback buffers hold
    std::vector<std::vector<bool>> reports(kEmits);
    for (int i = 0; i < kEmits; ++i)
        ASSERT_TRUE(client.Emit("cs_report", {{"n", i}, {"pad", std::string(500'000, 'p')}}, [&reports, i](bool written) { reports[i].push_back(written); }));
    PumpUntil([] { return false; }, 300ms);
    client.Close();
    ASSERT_TRUE(PumpUntil([&] { return std::all_of(reports.begin(), reports.end(), [](const auto& r) { return !r.empty(); }); }));
    int written = 0;
    for (int i = 0; i < kEmits; ++i) {
        ASSERT_EQ(reports[i].size(), 1u) << i;
        written += reports[i][0] ? 1 : 0;
    }
    // Once the server reads again, every frame written whole arrives, though the client has closed.
    peer_->Continue();
    EXPECT_TRUE(PumpUntil([&] { return peer_->Count("frame ") == static_cast<std::size_t>(written); }, 5s))
        << peer_->Count("frame ") << " frames taken, " << written << " written";
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(peer_->Count("frame "), static_cast<std::size_t>(written));
    for (const auto& line : peer_->Lines("frame ")) {
        const auto at = line.find(R"({"n":)");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_TRUE(reports[static_cast<std::size_t>(std::stoi(line.substr(at + 5)))][0]) << line;
    }
    EXPECT_LT(written, kEmits) << "every write went out before the close";
}

INSTANTIATE_TEST_SUITE_P(CloseDelays, QueuedMessagesPeerTest, ::testing::Values(0, 1, 5, 20, 50, 100, 200, 400, 800),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });
