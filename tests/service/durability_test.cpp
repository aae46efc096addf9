// The SQLite writer under load: a server killed mid-load has every use it granted in the
// database (no reply comes before its commit), and steady writes keep the WAL bounded.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server_process.h"

namespace idleship::service_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kUsers = 16;
constexpr int kInitialUses = 1000000;

class SqliteDurability : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/idleship-durability-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    db_ = (dir_ / "uses.db").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  ServerProcess StartServer() const {
    return ServerProcess(
        {"--sqlite", db_, "--access-log", "off", "--initial-uses", std::to_string(kInitialUses)});
  }

  static std::string DeviceId(int user) {
    char id[32];
    std::snprintf(id, sizeof id, "durabledevice%04d", user);
    return id;
  }
  static std::string Target(const char* script, int user) {
    return std::string("/") + script + "?username=u" + std::to_string(user) +
           "&ID=" + DeviceId(user);
  }

  // Registers u0..u(kUsers-1).
  static void Register(int port) {
    httplib::Client client("127.0.0.1", port);
    for (int user = 0; user < kUsers; ++user) {
      auto reply = client.Get(Target("login.php", user));
      ASSERT_TRUE(reply);
      ASSERT_EQ(reply->status, 200) << reply->body;
    }
  }

  // One client per user on its own keep-alive connection, using one at a time, until `uses`
  // each or until the server goes away. `lowest[user]` holds the count to go down from and ends
  // as the smallest count a reply granted.
  static void UseConcurrently(int port, int uses, std::vector<int>& lowest,
                              std::atomic<int>& granted) {
    std::vector<std::thread> clients;
    for (int user = 0; user < kUsers; ++user) {
      clients.emplace_back([&, user] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        const std::string target = Target("UseAD.php", user);
        for (int i = 0; i < uses; ++i) {
          auto reply = client.Get(target);
          if (!reply) return;  // the server is gone
          int left = -1;
          const std::string& body = reply->body;
          const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), left);
          ASSERT_EQ(reply->status, 200) << body;
          ASSERT_TRUE(error == std::errc() && end == body.data() + body.size()) << body;
          ASSERT_EQ(left, lowest[user] - 1);  // one client per user: counts go down one by one
          lowest[user] = left;
          ++granted;
        }
      });
    }
    for (auto& client : clients) client.join();
  }

  // Uses left per user, as `admin list` reads them from the file (recovering its WAL).
  std::vector<int> StoredUses() const {
    const CommandResult listed = RunServerCommand({"admin", "--sqlite", db_, "list"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    std::vector<int> uses(kUsers, -1);
    std::istringstream lines(listed.out);
    std::string name;
    int count = 0;
    std::string rest;
    while (lines >> name >> count && std::getline(lines, rest)) {
      const int user = std::stoi(name.substr(1));
      if (user >= 0 && user < kUsers) uses[static_cast<std::size_t>(user)] = count;
    }
    return uses;
  }

  fs::path dir_;
  std::string db_;
};

TEST_F(SqliteDurability, EveryUseGrantedBeforeAKillIsInTheDatabase) {
  // A reply sent before its commit is lost only if the kill lands in that window: three kills.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    ServerProcess server = StartServer();
    std::vector<int> lowest(kUsers, kInitialUses);
    if (round == 0) {
      Register(server.port());
    } else {
      lowest = StoredUses();
    }
    std::atomic<int> granted = 0;
    std::thread load([&] { UseConcurrently(server.port(), kInitialUses, lowest, granted); });
    // Kill it while commits and syncs are in flight: well into the load.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (granted < 3000 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(server.Stop(SIGKILL), 128 + SIGKILL);
    load.join();
    ASSERT_GE(granted, 3000);

    const std::vector<int> stored = StoredUses();
    for (int user = 0; user < kUsers; ++user) {
      SCOPED_TRACE("u" + std::to_string(user));
      // Every granted use is stored; at most the one request in flight was taken unanswered.
      EXPECT_LE(stored[user], lowest[user]);
      EXPECT_GE(stored[user], lowest[user] - 1);
    }
  }
}

TEST_F(SqliteDurability, TheWalStaysBoundedUnderSteadyWrites) {
  ServerProcess server = StartServer();
  Register(server.port());
  // 1,600 uploads of 64 KiB from 16 clients at once: ~110 MB of WAL frames, were the WAL never
  // checkpointed and started over while writes keep coming.
  constexpr int kUploads = 100;
  std::atomic<int> stored = 0;
  std::vector<std::thread> clients;
  for (int user = 0; user < kUsers; ++user) {
    clients.emplace_back([&, user] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      for (int i = 0; i < kUploads; ++i) {
        const std::string body = "User=u" + std::to_string(user) + "&ID=" + DeviceId(user) +
                                 "&SaveTxt=" + std::string(65536, static_cast<char>('a' + i % 26));
        auto reply = client.Post("/cloudsave.php", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << reply->body;
        ++stored;
      }
    });
  }
  for (auto& client : clients) client.join();
  ASSERT_EQ(stored, kUsers * kUploads);
  struct stat wal {};
  ASSERT_EQ(stat((db_ + "-wal").c_str(), &wal), 0);
  // The WAL starts over past 4,000 frames of 4 KiB pages (8,000 at most).
  EXPECT_LT(wal.st_size, 40 << 20);
}

}  // namespace
}  // namespace idleship::service_test
