// The idiom-ladder-server program itself: two processes on one PostgreSQL agree on the player id and
// the token; SIGTERM drains and exits cleanly; bad options are refused. And the embedded entry point.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/embedded_server.hpp"
#include "support.hpp"

namespace server_test {
namespace {

using nlohmann::json;

// One server process, stopped with SIGTERM by the destructor.
class ServerProcess {
 public:
  // The port and log files carry the given name, so several processes can share one folder.
  ServerProcess(std::vector<std::string> args, const TempDir& dir, const std::string& name) {
    portFile_ = (dir.path() / (name + ".port")).string();
    logFile_ = (dir.path() / (name + ".log")).string();
    args.insert(args.begin(), IDIOM_SERVER_BIN);
    args.push_back("--port-file");
    args.push_back(portFile_);
    pid_ = fork();
    if (pid_ == 0) {
      FILE* log = std::fopen(logFile_.c_str(), "w");
      // The program's stderr goes to the log file, where Log() can read it.
      if (log) dup2(fileno(log), STDERR_FILENO);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached when execv fails. _exit skips the exit handlers and buffered output that the child
      // inherited from the test program.
      _exit(127);
    }
  }
  ~ServerProcess() {
    // Stops and reaps a process the test did not end itself, so that a failed assertion leaves no
    // server running.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      Wait();
    }
  }
  // The port, once the program has written it; 0 when it exited or did not start within 20 s.
  uint16_t Port() {
    // 400 rounds of 50 ms make the 20 s. A file that is missing or still empty fails the read and
    // is tried again.
    for (int i = 0; i < 400; ++i) {
      std::ifstream in(portFile_);
      int port = 0;
      if (in >> port && port > 0) return static_cast<uint16_t>(port);
      // This reaps the child, which works once per process, so the status is kept for a later
      // Wait().
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        exited_ = true;
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  int Terminate() {
    // For a process not yet seen to exit: once it is reaped, its pid may belong to another
    // process.
    kill(pid_, SIGTERM);
    return Wait();
  }
  int Wait() {
    if (!exited_) waitpid(pid_, &status_, 0);
    exited_ = true;
    // Death by a signal is reported the way shells do it: SIGTERM is 15, so 128 + 15 = 143, which
    // cannot be mistaken for a clean 0.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }
  std::string Log() {
    std::ifstream in(logFile_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string portFile_, logFile_;
};

TEST(ServerProcessTest, TwoProcessesOnOnePostgresAgreeOnThePlayerAndTheToken) {
  REQUIRE_PG_OR_RETURN(pg);
  PgSchema schema(pg);
  TempDir dir;
  // Both start at once: the migrations of one wait for the other's.
  ServerProcess a(
      {"--listen", "127.0.0.1:0", "--db", schema.url(), "--rate-device", "0", "--rate-address", "0"}, dir,
      "a");
  ServerProcess b(
      {"--listen", "127.0.0.1:0", "--db", schema.url(), "--rate-device", "0", "--rate-address", "0"}, dir,
      "b");
  // The ports are asked for after both processes have been started, so the two start-ups overlap.
  uint16_t pa = a.Port(), pb = b.Port();
  ASSERT_GT(pa, 0) << a.Log();
  ASSERT_GT(pb, 0) << b.Log();

  // 32 first logins on each process at once.
  std::string udid = MakeUdid(500);
  std::vector<Reply> replies(64);
  std::vector<std::thread> threads;
  std::atomic<bool> go{false};
  for (int i = 0; i < 64; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Odd indexes go to the first process and even ones to the second.
      replies[i] = Login(i % 2 ? pa : pb, udid);
    });
  go = true;
  for (auto& t : threads) t.join();
  std::set<int> ids;
  std::vector<std::string> tokens;
  for (const Reply& r : replies) {
    ASSERT_EQ(r.status, 200) << r.body;
    json j = json::parse(r.body);
    ids.insert(j["id"].get<int>());
    if (j.contains("token")) tokens.push_back(j["token"]);
  }
  EXPECT_EQ(ids.size(), 1u);
  // One token across two processes: a lock inside one process could not ensure this, so the
  // decision has to fall in the shared database.
  ASSERT_EQ(tokens.size(), 1u);
  for (uint16_t port : {pa, pb}) {
    // The token came from one of the two processes, yet both must accept it and name the same
    // player.
    Reply right = Login(port, udid, tokens[0]);
    EXPECT_EQ(right.status, 200);
    EXPECT_EQ(json::parse(right.body)["id"], *ids.begin());
    EXPECT_EQ(Login(port, udid, std::string(43, 'z')).status, 401);
  }
  EXPECT_EQ(a.Terminate(), 0);
  EXPECT_EQ(b.Terminate(), 0);
}

TEST(ServerProcessTest, SigtermDrainsAndExitsCleanly) {
  TempDir dir;
  ServerProcess s({"--listen", "127.0.0.1:0", "--data-dir", dir.str()}, dir, "s");
  uint16_t port = s.Port();
  ASSERT_GT(port, 0) << s.Log();
  // Left open on purpose, as an idle client must not keep the program from exiting.
  Client keepAlive(port);
  EXPECT_EQ(keepAlive.Send("GET", "/healthz").status, 200);
  EXPECT_EQ(s.Terminate(), 0);
  std::string log = s.Log();
  EXPECT_NE(log.find("\"event\":\"draining\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"event\":\"stopped\""), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "idiom-ladder-server.db"));
}

TEST(ServerProcessTest, RefusesBadOptionsAndAnUnreachableDatabase) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 2 stands for options that cannot be parsed, and 1 for a database that cannot be opened
  // or whose address has an unknown scheme.
  for (const Case& c : {Case{{"--listen", "nonsense"}, 2}, Case{{"--rate-device", "fast"}, 2},
                        Case{{"--listen", "127.0.0.1:0", "--db", "postgresql://nobody:pw@127.0.0.1:1/x"}, 1},
                        Case{{"--listen", "127.0.0.1:0", "--db", "oracle://x"}, 1}}) {
    auto args = c.args;
    args.push_back("--data-dir");
    args.push_back(dir.str());
    // The name can be reused because the log is opened for writing afresh, so each case reads its
    // own output.
    ServerProcess p(args, dir, "bad");
    EXPECT_EQ(p.Port(), 0);
    // Port() has usually reaped the process already; Wait() then returns the status it kept.
    EXPECT_EQ(p.Wait(), c.status) << c.args[1];
    EXPECT_EQ(p.Log().find("pw@"), std::string::npos) << "no password in the log: " << p.Log();
  }
}

TEST(EmbeddedServerTest, ServesOnLoopbackFromTheDataFolderAndStops) {
  TempDir dir;
  // The test does not create this subfolder; the server has to do it.
  auto server = backend::StartEmbeddedServer(dir.path() / "data");
  ASSERT_GT(server->port(), 0);
  EXPECT_EQ(server->BaseUrl(), "http://127.0.0.1:" + std::to_string(server->port()));
  std::string tmpl = server->ConfigUrlTemplate();
  // {0} takes the version and {1} the value of t, as the request below fills them in.
  EXPECT_EQ(tmpl, server->BaseUrl() + "/config/{0}/GameConfig.json?t={1}");
  Reply config = Fetch(server->port(), "GET", "/config/0.1.0/GameConfig.json?t=1798100000000");
  ASSERT_EQ(config.status, 200);
  EXPECT_EQ(json::parse(config.body)["configs"][0]["serverURL"][0]["urls"][0], server->BaseUrl());
  int id = json::parse(Login(server->port(), MakeUdid(600)).body)["id"];
  // Copied now, since the port is still needed once the server has stopped.
  uint16_t port = server->port();
  server->stop();
  EXPECT_THROW(Fetch(port, "GET", "/healthz"), boost::system::system_error);
  // The first server is gone before a second one opens the same folder.
  server.reset();
  // The account lives in the data folder: a new start finds it.
  auto again = backend::StartEmbeddedServer(dir.path() / "data");
  EXPECT_EQ(json::parse(Login(again->port(), MakeUdid(600)).body)["id"], id);
}

}  // namespace
}  // namespace server_test
