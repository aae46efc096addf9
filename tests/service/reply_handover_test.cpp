// Service test of how answers get back to their connections: the storage's finishing thread
// hands each I/O thread the answers of a whole commit at once, many connections of one thread
// riding one wake-up. Each must still get its own answer, and none may be left waiting.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "server_process.h"

namespace idleship::service_test {
namespace {

namespace fs = std::filesystem;

TEST(ReplyHandover, ConnectionsSharingAnIoThreadEachGetTheirOwnCounts) {
  char pattern[] = "/tmp/idleship-handover-test.XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const std::string db = (dir / "handover.db").string();
  constexpr int kAccounts = 24;
  constexpr int kUses = 40;
  {
    // Two I/O threads for 24 connections: every commit answers several of one thread's at once.
    ServerProcess server({"--sqlite", db, "--access-log", "off", "--io-threads", "2"});
    std::vector<std::string> names, ids;
    for (int i = 0; i < kAccounts; ++i) {
      names.push_back("handover" + std::to_string(i));
      ids.push_back("handoverdevice" + std::to_string(1000 + i));
      httplib::Client login("127.0.0.1", server.port());
      const auto reply = login.Get("/login.php?username=" + names.back() + "&ID=" + ids.back());
      ASSERT_TRUE(reply && reply->status == 200);
      // A count of its own for each account, so that an answer meant for another shows.
      const CommandResult granted = RunServerCommand(
          {"admin", "--sqlite", db, "grant", names.back(), std::to_string(1000 + 100 * i)});
      ASSERT_EQ(granted.exit_code, 0) << granted.err;
    }

    std::vector<std::vector<std::string>> seen(kAccounts);
    std::latch start(kAccounts);
    std::vector<std::thread> players;
    players.reserve(kAccounts);
    for (int i = 0; i < kAccounts; ++i) {
      players.emplace_back([&, i] {
        // One keep-alive connection per player, so its answers come back on one I/O thread.
        httplib::Client game("127.0.0.1", server.port());
        game.set_keep_alive(true);
        game.set_read_timeout(5, 0);
        const std::string target = "/UseAD.php?username=" + names[static_cast<std::size_t>(i)] +
                                   "&ID=" + ids[static_cast<std::size_t>(i)];
        start.arrive_and_wait();
        for (int use = 0; use < kUses; ++use) {
          const auto reply = game.Get(target);
          seen[static_cast<std::size_t>(i)].push_back(
              reply ? std::to_string(reply->status) + " " + reply->body : "no reply");
          if (!reply) break;
        }
      });
    }
    for (auto& player : players) player.join();

    for (int i = 0; i < kAccounts; ++i) {
      std::vector<std::string> expected;
      for (int use = 1; use <= kUses; ++use) {
        expected.push_back("200 " + std::to_string(1000 + 100 * i - use));
      }
      EXPECT_EQ(seen[static_cast<std::size_t>(i)], expected) << names[static_cast<std::size_t>(i)];
    }
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace idleship::service_test
