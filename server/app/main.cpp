// idiom-ladder-server: the game's backend as a program of its own.
#include <CLI/CLI.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "backend/backend.hpp"

namespace {

// Splits at the colon before the port and writes address and port only once every check has
// passed, so a false return leaves both as the caller had them. An empty host is refused, while
// port 0 is accepted.
bool SplitListen(const std::string& text, std::string& address, uint16_t& port) {
  std::string host, portText;
  if (!text.empty() && text.front() == '[') {
    auto close = text.find(']');
    // The bracketed form keeps an IPv6 address's own colons apart from the port's. In "[::1]:8400"
    // the bracket closes at index 4, the colon must sit at 5, the host is the 3 characters from
    // index 1 and the port starts at 6.
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
    host = text.substr(1, close - 1);
    portText = text.substr(close + 2);
  } else {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
  }
  // Five characters at most, all digits by the loop below, keep std::stoi from throwing: the
  // largest value it can meet is 99999, and the range check then refuses 65536 and up.
  if (host.empty() || portText.empty() || portText.size() > 5) return false;
  for (char c : portText)
    if (c < '0' || c > '9') return false;
  int p = std::stoi(portText);
  if (p > 65535) return false;
  address = host;
  port = static_cast<uint16_t>(p);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "idiom-ladder-server: the backend of 成语登科 (Idiom Ladder): configuration, red packets, game "
      "server."};
  cli.set_version_flag("--version", std::string("idiom-ladder-server ") + IDIOM_VERSION);
  std::string listen = "127.0.0.1:8400";
  std::string db;
  std::string dataDir = ".";
  std::string portFile;
  std::string rateDevice = "20/40", rateAddress = "500/1000";
  backend::BackendOptions o;
  cli.add_option("--listen", listen, "ADDR:PORT to listen on (port 0: a free one)")->capture_default_str();
  // The environment variable is read only when --db is absent from the command line.
  cli.add_option("--db", db,
                 "database: sqlite (a file in --data-dir, the default), sqlite:PATH, or postgresql://... "
                 "(better given in the environment, where no process list shows its password)")
      ->envname("IDIOM_SERVER_DB");
  cli.add_option("--data-dir", dataDir, "folder of the SQLite file")->capture_default_str();
  cli.add_option("--threads", o.http.threads, "server threads")
      ->capture_default_str()
      ->check(CLI::Range(1, 256));
  cli.add_option("--public-url", o.publicUrl,
                 "the address the game should use for this server (default http://ADDR:PORT); behind a load "
                 "balancer, the balancer's");
  cli.add_option("--game-config", o.gameConfigFile,
                 "game configuration file (default: the one the game ships)");
  cli.add_option("--config-versions", o.versionsDir,
                 "folder of VERSION.json files replacing it for one app version");
  cli.add_option("--rate-device", rateDevice, "per-device limit RATE/BURST in requests per second (0: none)")
      ->capture_default_str();
  cli.add_option("--rate-address", rateAddress, "per-address limit RATE/BURST (0: none)")
      ->capture_default_str();
  cli.add_option("--trusted-proxy", o.http.trustedProxies,
                 "address of a load balancer whose X-Real-IP header names the client (repeatable)");
  cli.add_flag("--log-requests", o.logRequests, "one log line per request (route, status, time)");
  cli.add_option("--port-file", portFile, "write the port listened on to this file once serving");
  // The macro returns from main itself, for --help and --version as well as for a parse error, so
  // nothing below runs in those cases.
  CLI11_PARSE(cli, argc, argv);

  if (!SplitListen(listen, o.http.address, o.http.port)) {
    std::cerr << "idiom-ladder-server: --listen wants ADDR:PORT, e.g. 127.0.0.1:8400\n";
    return 2;
  }
  if (!backend::ParseRateLimit(rateDevice, o.limits.perDevice) ||
      !backend::ParseRateLimit(rateAddress, o.limits.perAddress)) {
    std::cerr << "idiom-ladder-server: a rate limit is RATE or RATE/BURST, e.g. 20/40\n";
    return 2;
  }
  o.db = db;
  o.dataDir = dataDir;

  backend::StderrLogger log;
  backend::SystemClock clock;
  // SIGTERM and SIGINT are taken before any thread starts, so every thread leaves them to this one.
  boost::asio::io_context signals_ctx;
  boost::asio::signal_set signals(signals_ctx, SIGTERM, SIGINT);
  std::unique_ptr<backend::Backend> server;
  try {
    // The options are moved from here, so o must not be read afterwards. log and clock are
    // declared earlier and therefore outlive the server.
    server = std::make_unique<backend::Backend>(std::move(o), log, clock);
  } catch (const std::exception& e) {
    log.Write(backend::LogLevel::Error, "start_failed", {{"what", e.what()}});
    return 1;
  }
  if (!portFile.empty()) {
    std::string tmp = portFile + ".tmp";
    // The temporary stream is closed at the end of this statement, so the text is complete before
    // the rename puts it under its final name, and a program polling for that name does not find
    // it half written.
    std::ofstream(tmp) << server->Port() << "\n";
    std::rename(tmp.c_str(), portFile.c_str());
  }
  int signal = 0;
  // The signal set queues a signal that arrived during start-up, so this wait still receives it.
  signals.async_wait([&](const boost::system::error_code&, int s) { signal = s; });
  // Blocks the main thread until the one handler has run, then returns for lack of further work.
  // The set stays registered, so a second SIGTERM during the drain does not kill the process.
  signals_ctx.run();
  log.Write(backend::LogLevel::Info, "draining", {{"signal", signal}});
  server->Drain(std::chrono::seconds(10));
  // Destroyed explicitly so that "stopped" is logged after the server's teardown.
  server.reset();
  log.Write(backend::LogLevel::Info, "stopped", nlohmann::json::object());
  return 0;
}
