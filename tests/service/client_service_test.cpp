// The game's cloud client (Net, ADbuff, Save) against the real idleship-server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "game/script_runner.h"
#include "native_http.h"
#include "native_platform.h"
#include "server_process.h"

namespace {

using idleship::service_test::RunServerCommand;
using idleship::service_test::ServerProcess;

struct Client {
  native::OpenSslDigest digest;
  game::RunnerPlatform fakes{digest};
  native::NativeHttp http;
  platform::Platform platform;
  game::ScriptRunner runner;

  explicit Client(int port)
      : http(fakes.tasks, "http://127.0.0.1:" + std::to_string(port)),
        platform{fakes.clock, fakes.files,  fakes.clipboard, http,
                 fakes.video, fakes.device, fakes.screen,    digest,
                 fakes.log,   fakes.random, fakes.tasks},
        runner(platform, &fakes.clock) {}

  game::GameScreen& s() { return runner.game().Screen(); }
  core::GameData& d() { return runner.game().Data(); }
  std::string Run(const std::string& line) { return runner.RunLine(line); }
  // Runs frames until the condition holds or 10 s pass.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      runner.game().Frame(0.01f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST(CloudClientService, LoginUseUploadAndReadBack) {
  char dir[] = "/tmp/idleship-client-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string db = std::string(dir) + "/service.db";
  ServerProcess server({"serve", "--sqlite", db, "--access-log", "off"});

  Client c(server.port());
  c.Run("newgame");
  c.Run("click SkipButton");
  c.Run("frame 1");
  c.Run("set ADAllow true");
  c.Run("set CloudSave 1");
  c.Run("call Main.SelectMenu 0");
  c.Run("click MainShipButton2");
  ASSERT_EQ(c.Run("edit NameGrid 测试玩家"), "");
  c.s().net.登录();
  ASSERT_TRUE(c.Until([&] { return c.s().net.Login; })) << c.s().scene.Text(c.s().net.LoginMSG);
  EXPECT_EQ(c.d().UserName, "测试玩家");
  EXPECT_EQ(c.s().net.VIPtimes, 0);

  // The operator grants two ad-free uses; the panel's login check picks them up.
  const auto grant = RunServerCommand({"admin", "--sqlite", db, "grant", "测试玩家", "2"});
  ASSERT_EQ(grant.exit_code, 0) << grant.err;
  c.Run("call ADbuff.外部资本介入");
  ASSERT_TRUE(c.Until([&] { return c.s().net.VIPtimes == 2; }));
  EXPECT_TRUE(c.s().scene.Visible(c.s().adBuff.NOAD));

  // Spending one grants the boost and uploads the save (first use of the day).
  c.Run("click NOAD");
  ASSERT_TRUE(c.Until([&] { return c.d().ADBuff == 7200; }));
  EXPECT_EQ(c.s().net.VIPtimes, 1);
  ASSERT_TRUE(c.Until([&] { return !c.d().CloudDateYMD.empty(); }));
  const std::string uploaded = c.Run("savetext");

  // Reading the cloud save fills the import box with a text that imports.
  c.Run("call Net.ReadFromCloud");
  ASSERT_TRUE(c.Until([&] { return !c.s().scene.Text(c.s().save.SaveTxt).empty(); }));
  const std::string text = c.s().scene.Text(c.s().save.SaveTxt);
  EXPECT_NE(text.find("Check"), std::string::npos);
  EXPECT_NE(text.find("\"UserName\":\"测试玩家\""), std::string::npos);
  c.Run("set ADBuff 0");
  c.s().save.InPortSave();
  c.runner.game().Frame(0.01f);  // the import reloads the screen
  EXPECT_EQ(c.d().ADBuff, 7200);
  EXPECT_EQ(c.d().UserName, "测试玩家");

  // Another device may not spend this name's uses.
  Client other(server.port());
  other.fakes.device.id = "another-device-0002";
  other.Run("newgame");
  other.Run("set UserName 测试玩家");
  other.s().net.VIPtimes = 1;
  other.s().net.消耗次数();
  ASSERT_TRUE(other.Until([&] { return other.s().scene.Visible(other.s().help.helpPanel); }));
  EXPECT_EQ(other.d().ADBuff, 0);
  std::system(("rm -rf " + std::string(dir)).c_str());
}

}  // namespace
