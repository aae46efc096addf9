// Service tests: the real idleship-server on an ephemeral loopback port, driven over HTTP, with
// SQLite and, when IDLESHIP_TEST_POSTGRES holds a connection string, PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "credentials.h"
#include "replies.h"
#include "server_process.h"
#include "service_parsers_fuzz.h"

namespace idleship::service_test {
namespace {

namespace fs = std::filesystem;
namespace replies = server::replies;

// [SECTION] Helpers.

std::string PostgresConninfo() {
  // An unset variable and an empty one both give an empty string, which the fixture's SetUp takes
  // as the sign to skip the PostgreSQL runs.
  const char* value = std::getenv("IDLESHIP_TEST_POSTGRES");
  return value ? value : "";
}

// The engine is seeded once per process, so names differ between runs on a database that is kept.
// It has no lock: the tests draw their random text on their own thread and hand it to the threads
// they start.
std::string Random(std::size_t hex_digits) {
  static std::mt19937_64 engine{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < hex_digits; ++i) text.push_back(kHex[engine() % 16]);
  return text;
}

// Sixteen hex digits lie well inside what the server accepts: the tests below expect 7 characters
// and 65 characters to be refused.
std::string NewDeviceId() { return Random(16); }

// Percent-encodes everything but the unreserved characters, as the game's client does.
std::string Encode(std::string_view text) { return fuzz::EncodeAll(text); }

// The whole text has to be a number that fits an int. "9" and "-1" pass; "", "9 uses", " 9" and
// "99999999999" do not, since from_chars skips no spaces and reports overflow as an error.
bool IsInteger(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string LoginOk(int uses) { return " 登录成功|" + std::to_string(uses); }

// A save text like the game's: JSON, Chinese text, form-significant characters, check value.
std::string SampleSave(std::string_view marker) {
  // The marker is pasted in unescaped, so a name with a double quote in it makes the JSON invalid.
  // The tests compare saves as bytes and never parse them, so this does not matter to them.
  return std::string(
             R"({"Version":"1.2","UserName":"测试·玩家","Note":"a&b=c+d%20e;'\"","Stock":[0.5,1e+300],"Marker":")") +
         std::string(marker) + "\"}\nCheck0123456789abcdef0123456789abcdef";
}

// A save text of exactly `bytes` bytes made of SampleSave pieces.
std::string SaveOfSize(std::size_t bytes) {
  const std::string piece = SampleSave("piece");
  std::string text;
  text.reserve(bytes);
  while (text.size() + piece.size() <= bytes) text += piece;
  // The loop leaves text.size() at or below `bytes`, so the subtraction cannot wrap. A size
  // smaller than one piece gives nothing but x characters.
  text.append(bytes - text.size(), 'x');
  return text;
}

struct HttpReply {
  int status = 0;  // 0: no reply at all
  std::string body;
  std::string content_type;
};

// A field of the upload form; a test leaves a field out by not listing it.
struct FormField {
  // Both parts are raw text; FormBody encodes them. Fields are kept in a list rather than a map so
  // that a test can send the same key twice.
  std::string key;
  std::string value;
};

// [SECTION] Shared state: temporary files and one running server per backend.

class ServiceEnvironment : public ::testing::Environment {
 public:
  // Set by main before the tests run. Fixtures and plain tests reach the temporary directory and
  // the shared servers through it, so none of them may run without that main.
  static ServiceEnvironment* instance;

  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/idleship-service-test.XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
  }
  void TearDown() override {
    // Destroying the servers stops them and waits for them, so none still has its database open
    // when the directory is removed.
    servers_.clear();
    // With an error_code the removal does not throw; a leftover file does not turn a passed run
    // into a failed one.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  const fs::path& dir() const { return dir_; }

  // The shared server and the admin commands get the same arguments from here, which is what makes
  // a grant by the one visible to the other.
  std::vector<std::string> StorageArgs(const std::string& backend) const {
    if (backend == "postgres") return {"--postgres", PostgresConninfo(), "--pg-pool", "8"};
    return {"--sqlite", (dir_ / "service.db").string()};
  }

  ServerProcess& SharedServer(const std::string& backend) {
    auto& server = servers_[backend];
    // A server starts when the first test asks for its backend and is then kept for the later
    // ones. If the start throws, the map entry stays empty and the next test tries again.
    if (!server) {
      auto args = StorageArgs(backend);
      args.insert(args.end(), {"--access-log", "off"});
      server = std::make_unique<ServerProcess>(args);
    }
    return *server;
  }

 private:
  fs::path dir_;
  std::map<std::string, std::unique_ptr<ServerProcess>> servers_;
};
ServiceEnvironment* ServiceEnvironment::instance = nullptr;

// Every call makes its own client, so calls from many threads share nothing. The target goes in
// ready-made: names and identifiers must have been through Encode, as Query does it.
HttpReply Get(int port, const std::string& target) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30);
  auto result = client.Get(target);
  // A connection that fails or times out gives status 0 and an empty body instead of an exception,
  // so the caller's comparison fails and shows it.
  if (!result) return {};
  return {result->status, result->body, result->get_header_value("Content-Type")};
}

HttpReply Post(int port, const std::string& target, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30);
  // Uploads here reach 7 MiB, so sending gets the same generous limit as waiting for the answer.
  client.set_write_timeout(30);
  auto result = client.Post(target, body, "application/x-www-form-urlencoded");
  if (!result) return {};
  return {result->status, result->body, result->get_header_value("Content-Type")};
}

// Encoding keeps a name such as "a&b=c" a single value: it travels as "a%26b%3Dc" and cannot start
// a parameter of its own.
std::string Query(const std::string& name, const std::string& device_id) {
  return "?username=" + Encode(name) + "&ID=" + Encode(device_id);
}

// Fields go out in the order given, duplicates included. An empty value still writes its key, as
// in "User=a&ID=", which the server has to tell apart from a missing ID field.
std::string FormBody(const std::vector<FormField>& fields) {
  std::string body;
  for (const FormField& field : fields) {
    // Each field adds at least its "=", so an empty body can only mean that this is the first
    // field.
    if (!body.empty()) body.push_back('&');
    body += Encode(field.key) + "=" + Encode(field.value);
  }
  return body;
}

// Talks to one server as the game would.
class Client {
 public:
  // Script names are added straight to the base, so it has to begin and end with a slash:
  // "/game/api/" gives "/game/api/login.php". The object holds only a port and a text, so copies
  // can be used from several threads.
  explicit Client(int port, std::string base = "/") : port_(port), base_(std::move(base)) {}

  HttpReply Login(const std::string& name, const std::string& id) const {
    return Get(port_, base_ + "login.php" + Query(name, id));
  }
  HttpReply UseAd(const std::string& name, const std::string& id) const {
    return Get(port_, base_ + "UseAD.php" + Query(name, id));
  }
  HttpReply Upload(const std::string& name, const std::string& id, const std::string& text) const {
    return UploadForm({{"User", name}, {"ID", id}, {"SaveTxt", text}});
  }
  HttpReply UploadForm(const std::vector<FormField>& fields) const {
    return Post(port_, base_ + "cloudsave.php", FormBody(fields));
  }
  HttpReply Download(const std::string& name, const std::string& id) const {
    return Get(port_, base_ + "cloudsaveread.php" + Query(name, id));
  }
  // cloudsaveversions.php; `extra` is appended to the query as it is ("&version=3").
  HttpReply Versions(const std::string& name, const std::string& id,
                     const std::string& extra = "") const {
    return Get(port_, base_ + "cloudsaveversions.php" + Query(name, id) + extra);
  }

 private:
  int port_;
  std::string base_;
};

// The checks are EXPECT and not ASSERT, so a loop over many refusals reports each wrong one
// instead of ending at the first.
void ExpectRefusal(const HttpReply& reply, int status, std::string_view text) {
  EXPECT_EQ(reply.status, status);
  EXPECT_EQ(reply.body, text);
  // The game grants a boost on a number: a refusal must never read as one.
  EXPECT_FALSE(IsInteger(reply.body)) << reply.body;
}

// Runs each test once per backend, the parameter being "sqlite" or "postgres". Tests of one
// backend share a server and a database that is not emptied between them, so each must use names
// of its own and may not count on an empty account list.
class ServiceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // This has to come before the server is asked for, which would otherwise start without a
    // database to connect to. After a skip in SetUp the test body does not run.
    if (GetParam() == "postgres" && PostgresConninfo().empty()) {
      GTEST_SKIP() << "IDLESHIP_TEST_POSTGRES is not set";
    }
    port_ = ServiceEnvironment::instance->SharedServer(GetParam()).port();
  }

  Client client() const { return Client(port_); }

  std::vector<std::string> StorageArgs() const {
    return ServiceEnvironment::instance->StorageArgs(GetParam());
  }

  // `idleship-server admin` on this backend's database.
  CommandResult Admin(const std::vector<std::string>& words) const {
    // The storage options go between "admin" and the command's own words. Each call is a process
    // of its own working on the database that the running server has open.
    std::vector<std::string> args{"admin"};
    const auto storage = StorageArgs();
    args.insert(args.end(), storage.begin(), storage.end());
    args.insert(args.end(), words.begin(), words.end());
    return RunServerCommand(args);
  }

  void Grant(const std::string& name, int count) const {
    // The assertion ends only this helper, not the calling test, which goes on with the count
    // unchanged. A negative count takes uses away.
    const CommandResult granted = Admin({"grant", name, std::to_string(count)});
    ASSERT_EQ(granted.exit_code, 0) << granted.err;
  }

  // A name no other test (or earlier run on the same database) uses; at most 32 characters.
  static std::string UniqueName(std::string_view base) {
    // The "#" and five digits add 6 characters, so `base` may have at most 26 to stay within 32.
    // The "#" also means that the name has to be encoded before it goes into a URL.
    return std::string(base) + "#" + Random(5);
  }

  // Logs in a fresh name on a fresh device and gives it `uses` ad-free uses.
  std::pair<std::string, std::string> NewAccount(std::string_view base, int uses) const {
    const std::string name = UniqueName(base);
    const std::string id = NewDeviceId();
    // The first login is what registers the name, so it has to come before the grant: granting to
    // an unknown name is an error.
    EXPECT_EQ(client().Login(name, id).body, LoginOk(0));
    if (uses > 0) Grant(name, uses);
    return {name, id};
  }

  int port_ = 0;
};

// [SECTION] The four scripts.

TEST_P(ServiceTest, ScriptsReplyWithExactlyTheTextsTheGameParses) {
  const std::string name = UniqueName("player");
  const std::string id = NewDeviceId();
  const Client game = client();

  const HttpReply first = game.Login(name, id);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, LoginOk(0));  // a space, 登录成功, one separator, the count; no line break
  EXPECT_EQ(first.content_type, "text/plain; charset=utf-8");

  // The grant is made by another process while the server runs, so the login after it shows 3 only
  // if the server reads the count from the database. Logging in spends nothing: the one use in
  // between takes it from 3 to 2.
  Grant(name, 3);
  EXPECT_EQ(game.Login(name, id).body, LoginOk(3));
  const HttpReply used = game.UseAd(name, id);
  EXPECT_EQ(used.status, 200);
  EXPECT_EQ(used.body, "2");
  EXPECT_EQ(game.Login(name, id).body, LoginOk(2));

  const std::string save = SampleSave("first");
  const HttpReply saved = game.Upload(name, id, save);
  EXPECT_EQ(saved.status, 200);
  EXPECT_EQ(saved.body, "存档成功");
  const HttpReply read = game.Download(name, id);
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body, save);

  // A later upload replaces the slot.
  const std::string second = SampleSave("second");
  EXPECT_EQ(game.Upload(name, id, second).body, "存档成功");
  EXPECT_EQ(game.Download(name, id).body, second);
}

// The reply is the count left after the use, so an account with 2 answers "1" and then "0". "0" is
// still a granted use; only the next request is refused. Asking twice more and then logging in
// shows that refusals do not push the count below 0.
TEST_P(ServiceTest, UsesCountDownToZeroAndThenAreRefusedInWords) {
  const auto [name, id] = NewAccount("counter", 2);
  const Client game = client();
  EXPECT_EQ(game.UseAd(name, id).body, "1");
  EXPECT_EQ(game.UseAd(name, id).body, "0");
  ExpectRefusal(game.UseAd(name, id), 409, replies::kNoUsesLeft);
  ExpectRefusal(game.UseAd(name, id), 409, replies::kNoUsesLeft);
  EXPECT_EQ(game.Login(name, id).body, LoginOk(0));
}

TEST_P(ServiceTest, HeadRequestsToTheScriptsChangeNothing) {
  const auto [name, id] = NewAccount("headcheck", 2);
  // The query is valid and belongs to the owner with 2 uses, so a HEAD handled like a GET would
  // spend one and the login below would show 1.
  const std::string query = Query(name, id);
  httplib::Client raw("127.0.0.1", port_);
  for (const char* script : {"login.php", "UseAD.php", "cloudsaveread.php"}) {
    auto r = raw.Head((std::string("/") + script + query).c_str());
    ASSERT_TRUE(r) << script;
    EXPECT_EQ(r->status, 405) << script;
  }
  // Neither a count was spent nor a new name registered.
  EXPECT_EQ(client().Login(name, id).body, LoginOk(2));
  const std::string fresh_name = UniqueName("headonly");
  auto fresh = raw.Head(("/login.php?username=" + fresh_name + "&ID=device-head-0001").c_str());
  ASSERT_TRUE(fresh);
  ExpectRefusal(client().UseAd(fresh_name, "device-head-0001"), 404, replies::kUnknownUser);
}

TEST_P(ServiceTest, AnotherDevicesIdentifierIsRefusedByEveryScript) {
  const auto [name, owner] = NewAccount("owned", 2);
  const Client game = client();
  const std::string save = SampleSave("owner's");
  ASSERT_EQ(game.Upload(name, owner, save).body, "存档成功");

  const std::string intruder = NewDeviceId();
  struct Case {
    const char* script;
    HttpReply reply;
  };
  // The four requests are sent while the array is being filled, in the order written. All of them
  // have therefore reached the server before the first check, and the owner's data is read only
  // after that.
  const Case cases[] = {
      {"login.php", game.Login(name, intruder)},
      {"UseAD.php", game.UseAd(name, intruder)},
      {"cloudsave.php", game.Upload(name, intruder, SampleSave("intruder's"))},
      {"cloudsaveread.php", game.Download(name, intruder)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ExpectRefusal(c.reply, 403, replies::kWrongDevice);
  }
  // Nothing changed for the owner.
  EXPECT_EQ(game.Login(name, owner).body, LoginOk(2));
  // The intruder's upload carried a different text, so the equality also shows that the refused
  // upload did not replace the slot.
  EXPECT_EQ(game.Download(name, owner).body, save);
}

TEST_P(ServiceTest, UploadWithoutAMatchingIdFieldIsRefused) {
  const auto [name, id] = NewAccount("uploader", 0);
  const Client game = client();
  const std::string save = SampleSave("kept");
  ASSERT_EQ(game.Upload(name, id, save).body, "存档成功");

  const std::string other = SampleSave("replacement");
  struct Case {
    const char* what;
    std::vector<FormField> fields;
    int status;
    std::string_view text;
  };
  // In the case with two IDs the first is the right one, so a server that simply took the first
  // would accept the upload. A repeated field is answered with 400 as malformed, not with 403 as a
  // wrong device.
  const Case cases[] = {
      {"no ID field", {{"User", name}, {"SaveTxt", other}}, 400, replies::kBadDeviceId},
      {"empty ID", {{"User", name}, {"ID", ""}, {"SaveTxt", other}}, 400, replies::kBadDeviceId},
      {"wrong ID",
       {{"User", name}, {"ID", NewDeviceId()}, {"SaveTxt", other}},
       403,
       replies::kWrongDevice},
      {"ID twice",
       {{"User", name}, {"ID", id}, {"ID", NewDeviceId()}, {"SaveTxt", other}},
       400,
       replies::kBadDeviceId},
      {"no save text", {{"User", name}, {"ID", id}}, 400, replies::kEmptySave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefusal(game.UploadForm(c.fields), c.status, c.text);
  }
  // One download after the loop is enough for all the cases: they all sent `other` or no text, so
  // any that had got through would have changed the slot.
  EXPECT_EQ(game.Download(name, id).body, save);
}

TEST_P(ServiceTest, UnknownUsersAreRefusedAndNotCreated) {
  const std::string name = UniqueName("nobody");
  const std::string id = NewDeviceId();
  const Client game = client();
  ExpectRefusal(game.UseAd(name, id), 404, replies::kUnknownUser);
  ExpectRefusal(game.Upload(name, id, SampleSave("orphan")), 404, replies::kUnknownUser);
  ExpectRefusal(game.Download(name, id), 404, replies::kUnknownUser);
  // `show` ends with 1 for a name it does not find. It looks in the database itself, so an account
  // quietly created by one of the refused requests would turn up here.
  EXPECT_EQ(Admin({"show", name}).exit_code, 1);

  // A registered user without an upload yet has no save to read.
  const auto [fresh, fresh_id] = NewAccount("nosave", 0);
  // The status is 404 as for an unknown user; only the text tells the two apart, which is why the
  // text is compared as well.
  ExpectRefusal(game.Download(fresh, fresh_id), 404, replies::kNoSave);
}

// Sends 50 uses at once for an account holding 10, use i through `client_for(i)`: each count
// from 9 down to 0 must be handed out exactly once and the other 40 refused in words.
void ExpectFiftyUsesGrantTen(const std::function<Client(int)>& client_for, const std::string& name,
                             const std::string& id) {
  constexpr int kUses = 50;
  // The vector has its full size before any thread starts and each thread writes only its own
  // element, so no lock is needed. The results are read after the joins.
  std::vector<HttpReply> replies_seen(kUses);
  // Every thread makes its client first and then waits until all 50 have arrived, so the requests
  // overlap instead of following the order in which the threads started.
  std::latch start(kUses);
  std::vector<std::thread> threads;
  for (int i = 0; i < kUses; ++i) {
    threads.emplace_back([&, i] {
      const Client game = client_for(i);
      start.arrive_and_wait();
      replies_seen[static_cast<std::size_t>(i)] = game.UseAd(name, id);
    });
  }
  for (auto& thread : threads) thread.join();

  // A multiset keeps duplicates: if two requests were both told "9", a plain set would hide it.
  std::multiset<std::string> granted;
  int refused = 0;
  for (const HttpReply& reply : replies_seen) {
    if (reply.status == 200) {
      granted.insert(reply.body);
    } else {
      ExpectRefusal(reply, 409, replies::kNoUsesLeft);
      ++refused;
    }
  }
  EXPECT_EQ(granted,
            (std::multiset<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  // Together with the ten granted counts this accounts for all 50 requests. One that got no reply
  // has status 0 and fails inside ExpectRefusal.
  EXPECT_EQ(refused, kUses - 10);
}

TEST_P(ServiceTest, FiftyConcurrentUsesOfTenGrantExactlyTen) {
  const auto [name, id] = NewAccount("racer", 10);
  ExpectFiftyUsesGrantTen([this](int) { return client(); }, name, id);
  // Had two requests read the same count before either wrote it back, uses would be left over
  // here, or the count handed out twice above.
  EXPECT_EQ(client().Login(name, id).body, LoginOk(0));
}

// Two different limits are tested. The save limit counts the decoded text, so 2097153 bytes are
// one too many. The body limit counts what is sent: percent-encoding makes at most three bytes of
// one, so a 2 MiB save can need about 6 MiB, and 7 MiB is more than that.
TEST_P(ServiceTest, SavesUpToTheLimitAreKeptWholeAndLargerOnesRefusedWhole) {
  const auto [name, id] = NewAccount("bigsave", 0);
  const Client game = client();

  const std::string one_mib = SaveOfSize(1024 * 1024);
  ASSERT_EQ(game.Upload(name, id, one_mib).body, "存档成功");
  EXPECT_EQ(game.Download(name, id).body, one_mib);

  // One byte over the default limit of 2 MiB: refused, and the stored save is untouched.
  ExpectRefusal(game.Upload(name, id, SaveOfSize(2 * 1024 * 1024 + 1)), 413,
                replies::kSaveTooLarge);
  // A body larger than any allowed upload is refused before it is read.
  ExpectRefusal(game.Upload(name, id, std::string(7 * 1024 * 1024, 'y')), 413,
                replies::kRequestTooLarge);
  const HttpReply kept = game.Download(name, id);
  // The sizes are compared first because they say at once whether a save was cut short, where a
  // megabyte of differing text would not.
  EXPECT_EQ(kept.body.size(), one_mib.size());
  EXPECT_EQ(kept.body, one_mib);
}

TEST_P(ServiceTest, NamesWithQuotesAndSqlAreStoredAndReturnedAsText) {
  const Client game = client();
  // The names hold quotes, comment marks and form characters that would change a statement or a
  // query they were pasted into. Two of them have 26 characters, so with the 6 that UniqueName
  // adds they are exactly as long as a name may be.
  const std::string names[] = {
      "O'Brien",
      "x'; DROP TABLE accounts;--",
      "\"; DELETE FROM cloud_saves",
      "a') OR ('1'='1",
      "玩家 一号",
      "a%20b&c=d+e",
      "back\\slash",
  };
  std::vector<std::pair<std::string, std::string>> accounts;
  for (const std::string& base : names) {
    SCOPED_TRACE(base);
    const std::string name = UniqueName(base);
    const std::string id = NewDeviceId();
    EXPECT_EQ(game.Login(name, id).body, LoginOk(0));
    EXPECT_EQ(game.Upload(name, id, SampleSave(name)).body, "存档成功");
    accounts.emplace_back(name, id);
  }
  // This second pass starts only after every name has been stored, so a name that damaged the row
  // of an earlier one would be found out.
  for (const auto& [name, id] : accounts) {
    SCOPED_TRACE(name);
    EXPECT_EQ(game.Login(name, id).body, LoginOk(0));
    EXPECT_EQ(game.Download(name, id).body, SampleSave(name));
    const CommandResult shown = Admin({"show", name});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    // The output starts with the name and a tab. Comparing everything before the tab shows that
    // the name came back whole and not cut at a quote or a space.
    EXPECT_EQ(shown.out.substr(0, shown.out.find('\t')), name);
  }
  // The tables are all still there, with every account in them.
  const CommandResult listed = Admin({"list"});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  // The database may hold accounts of other tests too, so the list is searched rather than
  // compared. The tab after the name makes sure that the name ends there.
  for (const auto& [name, id] : accounts) {
    EXPECT_NE(listed.out.find(name + "\t"), std::string::npos) << name;
  }
  // A name is matched whole: its first word is another, unknown user.
  ExpectRefusal(game.UseAd("O", accounts.front().second), 404, replies::kUnknownUser);
}

TEST_P(ServiceTest, BadNamesIdentifiersAndRequestsAreRefusedInWords) {
  const Client game = client();
  const std::string id = NewDeviceId();
  // One text for each rule: empty, one character too long, control characters, spaces at the ends,
  // an invisible character, and bytes that are not valid UTF-8. The text with a NUL needs its
  // length of 8 given, or it would end at "nul".
  const std::string bad_names[] = {
      "",          std::string(33, 'n'), "tab\there", std::string("nul\0byte", 8), " leading",
      "trailing ", "zero\u200Bwidth",    "\xFF\xFE",  "overlong\xC0\xAF",
  };
  for (const std::string& name : bad_names) {
    // Some of these names are not printable, so the trace shows them percent-encoded.
    SCOPED_TRACE(Encode(name));
    ExpectRefusal(game.Login(name, id), 400, replies::kBadName);
    ExpectRefusal(game.UseAd(name, id), 400, replies::kBadName);
  }
  // The limit counts characters, not bytes: 32 are a name, 33 are not.
  std::string chinese;
  for (int i = 0; i < 26; ++i) chinese += "名";
  const std::string longest = UniqueName(chinese);  // 26 + 6 characters, 84 bytes
  EXPECT_EQ(game.Login(longest, id).body, LoginOk(0));
  ExpectRefusal(game.Login(UniqueName(chinese + "名"), id), 400, replies::kBadName);

  // One name serves all the bad identifiers. Had any of them been accepted, the name would be
  // registered and the look-up after the loop would find it.
  const std::string name = UniqueName("idcheck");
  const std::string bad_ids[] = {
      "", "short12", std::string(65, 'a'), "has space1234", "ünïcode-12345", "semi;colon123"};
  for (const std::string& bad : bad_ids) {
    SCOPED_TRACE(bad);
    ExpectRefusal(game.Login(name, bad), 400, replies::kBadDeviceId);
  }
  EXPECT_EQ(Admin({"show", name}).exit_code, 1);  // none of these registered the name

  // A complete and valid query, so in the requests below only the added parameter or the wrong
  // method can be the reason for the refusal. The identifier needs no encoding because it is hex
  // digits.
  const std::string valid = "?username=" + Encode(name) + "&ID=" + id;
  ExpectRefusal(Get(port_, "/login.php?ID=" + id), 400, replies::kBadName);
  ExpectRefusal(Get(port_, "/login.php" + valid + "&username=other"), 400, replies::kBadName);
  ExpectRefusal(Get(port_, "/cloudsave.php" + valid), 404, replies::kNotFound);
  ExpectRefusal(Post(port_, "/login.php" + valid, ""), 404, replies::kNotFound);
  // "%zz" is not a percent escape, so the form cannot be decoded at all. The answer is the one for
  // a bad request, although the ID "1" would be too short as well.
  ExpectRefusal(Post(port_, "/cloudsave.php", "User=%zz&ID=1"), 400, replies::kBadRequest);
  // The request line is too long to be looked at further: the answer is 414 and not the 400 that a
  // name of 9000 characters would get.
  ExpectRefusal(Get(port_, "/login.php?username=" + std::string(9000, 'x')), 414,
                replies::kRequestTooLarge);
}

// [SECTION] Registration and the admin command.

TEST_P(ServiceTest, ClosedRegistrationAndAdminBindGrantAndRebind) {
  // A server of its own, because the shared one lets new names register. Admin uses the same
  // storage arguments and so works on the database this server serves.
  auto args = StorageArgs();
  args.insert(args.end(), {"--registration", "closed", "--access-log", "off"});
  ServerProcess closed(args);
  const Client game(closed.port());
  const std::string name = UniqueName("invited");
  const std::string phone = NewDeviceId();
  const std::string new_phone = NewDeviceId();

  ExpectRefusal(game.Login(name, phone), 403, replies::kRegistrationClosed);
  EXPECT_EQ(Admin({"show", name}).exit_code, 1);

  // `bind` prints "created" for a new name and "rebound" for one that exists, so the output shows
  // which of the two happened. It works although registration is closed, which stops only logins
  // from creating names.
  CommandResult bound = Admin({"bind", name, phone});
  ASSERT_EQ(bound.exit_code, 0) << bound.err;
  EXPECT_EQ(bound.out, "created\n");
  EXPECT_EQ(game.Login(name, phone).body, LoginOk(0));

  // Inside this test the name hides the fixture's Grant(), so the loop calls Admin directly and
  // can check the printed count as well.
  struct Grant {
    const char* count;
    const char* printed;
  };
  // Delta, new count printed: negative grants take uses away but never below 0.
  const Grant grants[] = {{"5", "5\n"}, {"-7", "0\n"}, {"3", "3\n"}};
  // From 0, +5 gives 5; -7 would give -2 and is held at 0; +3 then gives 3. A count that
  // remembered the missing 2 would end at 1.
  for (const Grant& grant : grants) {
    const CommandResult granted = Admin({"grant", name, grant.count});
    EXPECT_EQ(granted.exit_code, 0) << granted.err;
    EXPECT_EQ(granted.out, grant.printed);
  }
  ASSERT_EQ(game.Upload(name, phone, SampleSave("before the move")).body, "存档成功");

  // The player moved to a new phone: the name follows, the old phone is refused.
  bound = Admin({"bind", name, new_phone});
  ASSERT_EQ(bound.exit_code, 0) << bound.err;
  EXPECT_EQ(bound.out, "rebound\n");
  // A name belongs to one device at a time: binding the new phone shuts out the old one, while the
  // 3 uses and the save stay with the name.
  ExpectRefusal(game.Login(name, phone), 403, replies::kWrongDevice);
  EXPECT_EQ(game.Login(name, new_phone).body, LoginOk(3));
  EXPECT_EQ(game.Download(name, new_phone).body, SampleSave("before the move"));

  const CommandResult shown = Admin({"show", name});
  ASSERT_EQ(shown.exit_code, 0);
  // The 3 added to the length are a tab, the digit 3 and a tab. The closing tab rules out a count
  // such as 30.
  EXPECT_EQ(shown.out.substr(0, name.size() + 3), name + "\t3\t");

  struct Refused {
    std::vector<std::string> words;
    int exit_code;
  };
  // Exit status 1 means that the command was understood but could not be carried out, here for a
  // name that does not exist. Status 2 means that the words themselves were wrong: no number, a
  // bad identifier or an unknown command.
  const Refused refusals[] = {
      {{"grant", UniqueName("ghost"), "1"}, 1},
      {{"grant", name, "many"}, 2},
      {{"bind", name, "bad id"}, 2},
      {{"frobnicate"}, 2},
  };
  for (const Refused& refused : refusals) {
    SCOPED_TRACE(refused.words.front());
    EXPECT_EQ(Admin(refused.words).exit_code, refused.exit_code);
  }
  EXPECT_EQ(game.Login(name, new_phone).body, LoginOk(3));
}

// [SECTION] Serving: base path, web build, access log.

TEST_P(ServiceTest, BasePathAndWebRootAreServedSideBySide) {
  // The backend is part of the directory's name, so the two runs of this test do not write into
  // the same web root.
  const fs::path root = ServiceEnvironment::instance->dir() / ("web-" + GetParam());
  fs::create_directories(root);
  std::ofstream(root / "index.html") << "<!doctype html><title>Idleship</title>";
  // The content holds NUL bytes, so its length is given; without it the string would be empty. The
  // unnamed stream is closed at the end of the statement, so the file is complete before the
  // server starts.
  std::ofstream(root / "game.wasm", std::ios::binary) << std::string("\0asm\1\0\0\0", 8);

  auto args = StorageArgs();
  args.insert(args.end(),
              {"--base-path", "/game/api", "--web-root", root.string(), "--access-log", "off"});
  ServerProcess server(args);
  // The option is given without a closing slash, but the client's base needs one because script
  // names are added straight to it.
  const Client game(server.port(), "/game/api/");
  EXPECT_EQ(game.Login(UniqueName("web"), NewDeviceId()).body, LoginOk(0));
  // With a base path set, the scripts answer only below it. At the root the same request is just a
  // file that does not exist.
  EXPECT_EQ(Get(server.port(), "/login.php" + Query("web", NewDeviceId())).status, 404);

  const HttpReply page = Get(server.port(), "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html><title>Idleship</title>");
  const HttpReply wasm = Get(server.port(), "/game.wasm");
  EXPECT_EQ(wasm.status, 200);
  EXPECT_EQ(wasm.content_type, "application/wasm");
  // The web root lies directly inside the temporary directory, so on SQLite this path names the
  // shared server's real database file. It has to be answered like any missing file.
  EXPECT_EQ(Get(server.port(), "/../service.db").status, 404);
}

// Storage plays no part here: one run, on SQLite.
TEST(WebRoot, HashedAssetsAreKeptForGoodAndEverythingElseIsRevalidated) {
  const fs::path root = ServiceEnvironment::instance->dir() / "web-cache";
  fs::create_directories(root / "assets");
  for (const char* file :
       {"index.html", "sw.js", "manifest.webmanifest", "app-icon.svg", "sw-Di2QtnXH.js",
        "assets/index-Di2QtnXH.js", "assets/index-D0k6Vc__.css", "assets/idleship-C2-M7qVE.wasm",
        "assets/notes.txt", "assets/logo-small.svg", "assets/-Di2QtnXH.js"}) {
    // Every file holds its own name as its content. The text does not matter here, only the path
    // and the headers sent with it.
    std::ofstream(root / file) << file;
  }
  // The server needs a database to start and the last case below logs in, so it gets a file of its
  // own instead of the shared one.
  ServerProcess server({"--sqlite", (ServiceEnvironment::instance->dir() / "cache.db").string(),
                        "--web-root", root.string(), "--access-log", "off"});
  // The lifetime is in seconds: 365 * 24 * 3600 = 31536000, one year.
  constexpr char kForGood[] = "public, max-age=31536000, immutable";
  struct Case {
    std::string path;
    int status;
    const char* cache_control;
  };
  // A file is kept for good only under /assets/ and when its name ends in a hyphen and eight
  // characters. In "idleship-C2-M7qVE" these eight are "C2-M7qVE", so splitting at the last hyphen
  // would miss them. "small" has only five, and "-Di2QtnXH" has no name before the hyphen, so both
  // must be revalidated.
  const Case cases[] = {
      {"/", 200, "no-cache"},
      {"/index.html", 200, "no-cache"},
      {"/sw.js", 200, "no-cache"},
      {"/manifest.webmanifest", 200, "no-cache"},
      {"/app-icon.svg", 200, "no-cache"},
      {"/sw-Di2QtnXH.js", 200, "no-cache"},  // hashed-looking, but not a bundled asset
      {"/assets/index-Di2QtnXH.js", 200, kForGood},
      {"/assets/index-D0k6Vc__.css", 200, kForGood},
      {"/assets/idleship-C2-M7qVE.wasm", 200, kForGood},
      {"/assets/notes.txt", 200, "no-cache"},
      {"/assets/logo-small.svg", 200, "no-cache"},
      {"/assets/-Di2QtnXH.js", 200, "no-cache"},
      {"/assets/gone-Di2QtnXH.js", 404, ""},  // a missing file is never kept
      {"/login.php" + Query("cache#" + Random(5), NewDeviceId()), 200, "no-store"},
  };
  httplib::Client client("127.0.0.1", server.port());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto reply = client.Get(c.path);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    // A header that was not sent reads as an empty string, so the 404 case expects no
    // Cache-Control at all.
    EXPECT_EQ(reply->get_header_value("Cache-Control"), c.cache_control);
  }
  // A HEAD gets the same header as the GET.
  const auto head = client.Head("/assets/index-Di2QtnXH.js");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->get_header_value("Cache-Control"), kForGood);
  const auto head_sw = client.Head("/sw.js");
  ASSERT_TRUE(head_sw);
  EXPECT_EQ(head_sw->get_header_value("Cache-Control"), "no-cache");
  const auto wasm = client.Get("/assets/idleship-C2-M7qVE.wasm");
  ASSERT_TRUE(wasm);
  // Browsers compile WebAssembly while it is still loading only if it comes with this exact type,
  // and nosniff forbids them to guess another.
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->get_header_value("X-Content-Type-Options"), "nosniff");
  const auto manifest = client.Get("/manifest.webmanifest");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->get_header_value("Content-Type"), "application/manifest+json");
}

TEST_P(ServiceTest, AccessLogRecordsRequestsButNoDeviceIdentifierOrSaveText) {
  const fs::path log_path =
      ServiceEnvironment::instance->dir() / ("access-" + GetParam() + "-" + Random(6) + ".log");
  auto args = StorageArgs();
  args.insert(args.end(), {"--access-log", log_path.string()});
  ServerProcess server(args);
  const Client game(server.port());
  // The double quote would end the JSON string early if the log wrote names without escaping them.
  const std::string name = UniqueName("logged\"quote");
  const std::string id = NewDeviceId();
  const std::string other_id = NewDeviceId();
  const std::string marker = "secret-save-" + Random(12);
  // Four requests, four log lines: a registration, an upload, a download and a login from a second
  // device, which is refused. The replies are not looked at because the log shows how each one
  // ended.
  game.Login(name, id);
  game.Upload(name, id, SampleSave(marker));
  game.Download(name, id);
  game.Login(name, other_id);
  ASSERT_EQ(server.Stop(), 0);  // a clean stop flushes the log

  std::ifstream in(log_path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  // The searched text, `"device":"`, is 10 characters long, so the tag begins 10 after its start
  // and 12 characters are taken. A line without the field gives an empty string, which the size
  // check below would catch.
  const auto tag_of = [](const std::string& line) {
    const auto at = line.find("\"device\":\"");
    return at == std::string::npos ? std::string() : line.substr(at + 10, 12);
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    EXPECT_EQ(line.find(id), std::string::npos);
    EXPECT_EQ(line.find(other_id), std::string::npos);
    EXPECT_EQ(line.find(marker), std::string::npos);
    EXPECT_EQ(line.find("Check0123"), std::string::npos);
    // In the file the name reads logged\"quote#, with the backslash that JSON needs before the
    // quote. The search stops at the "#" because the rest is random.
    EXPECT_NE(line.find("\"user\":\"logged\\\"quote#"), std::string::npos);
  }
  // Lines are written as requests finish, which threads may reorder: find each by its content.
  const auto line_with = [&lines](const std::string& text) {
    // Gives the first line that holds the text, or an empty string if none does; the assertions
    // below turn that into a failure before any tags are compared.
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) return line;
    }
    return std::string();
  };
  const std::string login =
      line_with("\"path\":\"/login.php\",\"status\":200,\"result\":\"registered\"");
  const std::string upload =
      line_with("\"path\":\"/cloudsave.php\",\"status\":200,\"result\":\"ok\"");
  const std::string download = line_with("\"path\":\"/cloudsaveread.php\",\"status\":200");
  const std::string refused = line_with("\"status\":403,\"result\":\"wrong_device\"");
  ASSERT_FALSE(login.empty());
  ASSERT_FALSE(upload.empty());
  ASSERT_FALSE(download.empty());
  ASSERT_FALSE(refused.empty());
  // The same device gets the same tag on every line, another device another tag.
  EXPECT_EQ(tag_of(login).size(), 12u);
  EXPECT_EQ(tag_of(login), tag_of(upload));
  EXPECT_EQ(tag_of(login), tag_of(download));
  // Without this check a tag that was the same for everyone would pass the two comparisons above.
  EXPECT_NE(tag_of(login), tag_of(refused));
}

// [SECTION] Cloud history.

// The version list's lines split into [number, time, bytes].
std::vector<std::array<long long, 3>> VersionLines(const std::string& body) {
  std::vector<std::array<long long, 3>> lines;
  std::istringstream in(body);
  std::string line;
  // A last line without a line break is still read, and a closing line break adds no empty entry,
  // so the number of entries is the number of versions in both cases.
  while (std::getline(in, line)) {
    std::array<long long, 3> fields{};
    char bar1 = 0, bar2 = 0;
    std::istringstream fields_in(line);
    // For "12|1700000100|345" this reads 12, a bar, 1700000100, a bar and 345. A malformed line is
    // reported but still added, so the caller's count of lines stays right.
    fields_in >> fields[0] >> bar1 >> fields[1] >> bar2 >> fields[2];
    EXPECT_TRUE(fields_in && bar1 == '|' && bar2 == '|') << line;
    lines.push_back(fields);
  }
  return lines;
}

TEST_P(ServiceTest, KeepsTheLastTenUploadsAndReadsEachByNumber) {
  const auto [name, id] = NewAccount("history", 0);
  ExpectRefusal(client().Versions(name, id), 404, replies::kNoSave);
  std::vector<std::string> saves;
  for (int i = 1; i <= 12; ++i) {
    // Upload i carries i * 7 extra characters, from 7 to 84, so no two saves have the same length.
    // A byte count listed beside the wrong number would therefore be noticed.
    saves.push_back(SampleSave("upload " + std::to_string(i) + std::string(i * 7, 'y')));
    ASSERT_EQ(client().Upload(name, id, saves.back()).body, "存档成功");
  }
  // The old script still gives the newest, byte for byte.
  const HttpReply newest = client().Download(name, id);
  EXPECT_EQ(newest.status, 200);
  // Version numbers start at 1 and the vector at 0, so version n is saves[n - 1] and the twelfth
  // upload is saves[11].
  EXPECT_EQ(newest.body, saves[11]);

  const HttpReply listed = client().Versions(name, id);
  ASSERT_EQ(listed.status, 200);
  const auto lines = VersionLines(listed.body);
  ASSERT_EQ(lines.size(), 10u) << listed.body;
  const long long now = static_cast<long long>(std::time(nullptr));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = 12 - static_cast<int>(i);  // newest first: 12 down to 3
    EXPECT_EQ(lines[i][0], number);
    // The time of the upload is known only roughly. Two minutes either way allow for a slow run,
    // yet would expose milliseconds or a local time written in place of seconds since 1970.
    EXPECT_NEAR(static_cast<double>(lines[i][1]), static_cast<double>(now), 120.0);
    EXPECT_EQ(lines[i][2], static_cast<long long>(saves[number - 1].size()));
    EXPECT_EQ(client().Versions(name, id, "&version=" + std::to_string(number)).body,
              saves[number - 1]);
  }
  EXPECT_EQ(newest.body, client().Versions(name, id, "&version=12").body);
  // The two oldest are gone, and the numbers never come back.
  for (const char* dropped : {"&version=1", "&version=2", "&version=13"}) {
    SCOPED_TRACE(dropped);
    ExpectRefusal(client().Versions(name, id, dropped), 404, replies::kNoVersion);
  }
}

TEST_P(ServiceTest, VersionScriptRefusesAnotherDeviceAndBadNumbers) {
  const auto [name, id] = NewAccount("history guard", 0);
  const std::string save = SampleSave("kept");
  ASSERT_EQ(client().Upload(name, id, save).body, "存档成功");
  const std::string intruder = NewDeviceId();
  ExpectRefusal(client().Versions(name, intruder), 403, replies::kWrongDevice);
  // Version 1 exists, but the device is checked first: another device gets the same refusal with
  // and without a number and learns nothing about what is stored.
  ExpectRefusal(client().Versions(name, intruder, "&version=1"), 403, replies::kWrongDevice);
  ExpectRefusal(client().Versions(UniqueName("nobody"), id), 404, replies::kUnknownUser);
  // These are refused for their form, before any version is looked up. The last one has 20 digits
  // and is more than 64 bits can hold, so the parser has to report the overflow and not wrap
  // around to some valid number.
  for (const char* bad : {"&version=", "&version=0", "&version=-1", "&version=1x", "&version=+1",
                          "&version=1&version=1", "&version=99999999999999999999"}) {
    SCOPED_TRACE(bad);
    ExpectRefusal(client().Versions(name, id, bad), 400, replies::kBadVersion);
  }
  EXPECT_EQ(client().Versions(name, id, "&version=1").body, save);
}

TEST_P(ServiceTest, ConcurrentUploadsOfOneAccountKeepTenWholeVersions) {
  const auto [name, id] = NewAccount("history race", 0);
  std::vector<std::thread> uploaders;
  // One element for each thread, made before the threads start, so they can write without a lock.
  // The checks run after the joins because they need every upload finished.
  std::vector<std::string> bodies(24);
  for (int i = 0; i < 24; ++i) {
    // Structured bindings are copied in by name: clang 14 cannot capture them.
    uploaders.emplace_back([&, i, user = name, device = id] {
      bodies[static_cast<std::size_t>(i)] =
          client().Upload(user, device, SampleSave("racer " + std::to_string(i))).body;
    });
  }
  for (std::thread& uploader : uploaders) uploader.join();
  for (const std::string& body : bodies) EXPECT_EQ(body, "存档成功");
  const auto lines = VersionLines(client().Versions(name, id).body);
  ASSERT_EQ(lines.size(), 10u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The 24 uploads must get the numbers 1 to 24 without a gap or a repeat. The ten kept are then
    // 24 down to 15, the last at i = 9.
    EXPECT_EQ(lines[i][0], 24 - static_cast<long long>(i));
    const std::string text =
        client().Versions(name, id, "&version=" + std::to_string(lines[i][0])).body;
    // Which upload got which number depends on timing, so the test cannot expect a certain text.
    // It checks that the size in the list belongs to the text returned for the same number.
    EXPECT_EQ(static_cast<long long>(text.size()), lines[i][2]);
    EXPECT_NE(text.find("racer "), std::string::npos);
  }
}

// Builds a database as the one-slot build left it: its tables, one account with one save.
class OneSlotDatabase {
 public:
  OneSlotDatabase(const std::string& backend, const std::string& name, const std::string& id,
                  const std::string& save)
      : backend_(backend) {
    // The table stores a key derived from the identifier, not the identifier. Using the server's
    // own function makes the plain `id` work when the tests log in with it.
    const std::string key = server::DeviceKey(id);
    if (backend == "sqlite") {
      sqlite_path_ =
          (ServiceEnvironment::instance->dir() / ("one-slot-" + Random(6) + ".db")).string();
      // Opening the path creates the file, so this first call makes the database. The meta table
      // stays empty here; no version is written into it.
      Sql("PRAGMA user_version = 1;"
          "CREATE TABLE accounts (name TEXT PRIMARY KEY NOT NULL, device_key TEXT NOT NULL,"
          " ad_free_uses INTEGER NOT NULL DEFAULT 0 CHECK (ad_free_uses BETWEEN 0 AND 2147483647),"
          " created_at INTEGER NOT NULL) WITHOUT ROWID;"
          "CREATE TABLE cloud_saves (name TEXT PRIMARY KEY NOT NULL REFERENCES accounts (name)"
          " ON DELETE CASCADE, save_text TEXT NOT NULL, saved_at INTEGER NOT NULL);"
          "CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);");
    } else {
      // A schema of its own, so the shared tables of the other tests stay apart.
      schema_ = "one_slot_" + Random(8);
      // Sent by itself, because Sql puts a search path in front of every other statement and the
      // schema has to exist before it is used.
      Sql("CREATE SCHEMA " + schema_);
      Sql("SET search_path = " + schema_ +
          ";"
          "CREATE TABLE accounts (name TEXT PRIMARY KEY, device_key TEXT NOT NULL,"
          " ad_free_uses INTEGER NOT NULL DEFAULT 0 CHECK (ad_free_uses >= 0),"
          " created_at BIGINT NOT NULL);"
          "CREATE TABLE cloud_saves (name TEXT PRIMARY KEY REFERENCES accounts (name)"
          " ON DELETE CASCADE, save_text TEXT NOT NULL, saved_at BIGINT NOT NULL);"
          "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
    }
    // The account goes in first because the save refers to it. Numbers are written as quoted text
    // too, and the column types turn them into integers. The 3 uses and the time 1700000100 are
    // what the migration test expects to read back.
    Insert("accounts (name, device_key, ad_free_uses, created_at)", {name, key, "3", "1700000000"});
    Insert("cloud_saves (name, save_text, saved_at)", {name, save, "1700000100"});
  }

  std::vector<std::string> StorageArgs() const {
    if (backend_ == "sqlite") return {"--sqlite", sqlite_path_, "--access-log", "off"};
    // The search path is added in libpq's keyword=value form, so the connection string has to be
    // in that form too and not a URI. It makes each connection of the server's pool see only this
    // object's schema.
    return {"--postgres",   PostgresConninfo() + " options='-c search_path=" + schema_ + "'",
            "--pg-pool",    "2",
            "--access-log", "off"};
  }

  // Runs SQL without parameters; fails the test on an error.
  void Sql(const std::string& sql) const {
    // Each call opens and closes a connection of its own, so nothing is left holding the database
    // when a server is started on it. The assertions end only this method, not the test that calls
    // it.
    if (backend_ == "sqlite") {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(sqlite_path_.c_str(), &db), SQLITE_OK);
      char* error = nullptr;
      const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
      EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
      // SQLite allocates the message, so it has to be given back this way. It is null when there
      // was no error, which sqlite3_free accepts.
      sqlite3_free(error);
      sqlite3_close(db);
      return;
    }
    PGconn* conn = PQconnectdb(PostgresConninfo().c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    // A search path lasts only as long as its connection and each call makes a new one, so it is
    // set again each time. Without it the statement would reach the shared tables.
    const std::string scoped = schema_.empty() || sql.starts_with("CREATE SCHEMA")
                                   ? sql
                                   : "SET search_path = " + schema_ + ";" + sql;
    // PQexec runs several statements in one call and returns the result of the last. If one fails
    // the rest are not run, and that error is the result.
    PGresult* result = PQexec(conn, scoped.c_str());
    const ExecStatusType status = PQresultStatus(result);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
  }

 private:
  // Inserts one row of text values, each given as an SQL string literal.
  void Insert(const std::string& into, const std::vector<std::string>& values) const {
    std::string sql = "INSERT INTO " + into + " VALUES (";
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) sql += ", ";
      sql += "'";
      // A single quote inside a value is doubled: O'Brien becomes 'O''Brien'. The sample save
      // contains one, so without this its literal would end in the middle of the text.
      for (const char c : values[i]) sql += c == '\'' ? std::string("''") : std::string(1, c);
      sql += "'";
    }
    Sql(sql + ")");
  }

  std::string backend_;
  std::string sqlite_path_;
  std::string schema_;
};

TEST_P(ServiceTest, OneSlotDatabaseMigratesOnStartItsSaveBecomingVersionOne) {
  const std::string name = UniqueName("老玩家");
  const std::string id = NewDeviceId();
  const std::string save = SampleSave("from the one-slot days");
  OneSlotDatabase old(GetParam(), name, id, save);
  for (int start = 1; start <= 2; ++start) {  // the second start finds nothing to do
    SCOPED_TRACE(start);
    // The server is stopped at the end of each round, so the second one starts on the files or
    // tables that the first one left behind.
    ServerProcess server(old.StorageArgs());
    const Client game(server.port());
    EXPECT_EQ(game.Download(name, id).body, save);
    // The list is compared as a whole: one line, the time kept from the old row and not the time
    // of the migration, and no line break at the end.
    EXPECT_EQ(game.Versions(name, id).body, "1|1700000100|" + std::to_string(save.size()));
    EXPECT_EQ(game.Versions(name, id, "&version=1").body, save);
    EXPECT_EQ(game.Login(name, id).body, LoginOk(3));
    ExpectRefusal(game.Versions(name, NewDeviceId(), "&version=1"), 403, replies::kWrongDevice);
  }
  {
    // After the migration uploads number on from the old save.
    ServerProcess server(old.StorageArgs());
    const Client game(server.port());
    ASSERT_EQ(game.Upload(name, id, SampleSave("after")).body, "存档成功");
    EXPECT_EQ(VersionLines(game.Versions(name, id).body).size(), 2u);
    // The new upload became a version beside the old save; it did not take its place.
    EXPECT_EQ(game.Versions(name, id, "&version=1").body, save);
  }
  // A database a newer build has moved on is refused, not reshaped.
  old.Sql("UPDATE meta SET value = '3' WHERE key = 'schema_version'");
  // RunServerCommand adds no port, unlike ServerProcess, so it is given here. It also waits for
  // the process to end, so this step relies on the server refusing to start.
  auto args = old.StorageArgs();
  args.insert(args.end(), {"--port", "0"});
  const CommandResult refused = RunServerCommand(args);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("schema version 3"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("newer idleship-server"), std::string::npos) << refused.err;
}

// The function names the runs after their backend, such as "/sqlite", instead of a number. Such
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ServiceTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& backend) { return backend.param; });

// [SECTION] Scaling out: two instances on one PostgreSQL database.

using TwoInstancesTest = ServiceTest;

TEST_P(TwoInstancesTest, ShareCountsAndSavesExactly) {
  // The fixture's shared server is the first instance and this one the second, both on the same
  // database. NewAccount registers through the first, so the second knows the account only from
  // what is stored.
  auto args = StorageArgs();
  args.insert(args.end(), {"--access-log", "off"});
  ServerProcess other(args);
  const Client first = client();
  const Client second(other.port());
  const auto [name, id] = NewAccount("scaled", 10);
  // Uses alternate between the instances; the database alone decides which are granted.
  ExpectFiftyUsesGrantTen([&](int i) { return i % 2 == 0 ? first : second; }, name, id);

  const std::string save = SampleSave("through the first");
  ASSERT_EQ(first.Upload(name, id, save).body, "存档成功");
  // The save went in through one instance and comes out of the other, so an instance that answered
  // from its own memory would fail here.
  EXPECT_EQ(second.Download(name, id).body, save);
  EXPECT_EQ(second.Login(name, id).body, LoginOk(0));
}

// Two instances on one SQLite file are not a supported setup: PostgreSQL only.
INSTANTIATE_TEST_SUITE_P(Backends, TwoInstancesTest, ::testing::Values("postgres"),
                         [](const auto& backend) { return backend.param; });

// [SECTION] Starting the server.

TEST(ServerStart, RefusesContradictoryOrBrokenSettings) {
  const fs::path dir = ServiceEnvironment::instance->dir();
  const std::string db = (dir / "start.db").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exit_code;
  };
  // Exit status 2 stands for a command line that is wrong in itself. Status 1 stands for settings
  // that are well formed but fail once the server tries to use them, such as a file or directory
  // that is not there. Those cases pass port 0, so a port already in use cannot be the reason.
  const Case cases[] = {
      {"cert without key", {"--sqlite", db, "--cert", "c.pem"}, 2},
      {"unknown option", {"--sqlite", db, "--colour", "blue"}, 2},
      {"port out of range", {"--sqlite", db, "--port", "70000"}, 2},
      {"missing web root",
       {"--sqlite", db, "--port", "0", "--web-root", (dir / "none").string()},
       1},
      {"unreadable certificate",
       {"--sqlite", db, "--port", "0", "--cert", (dir / "none.pem").string(), "--key",
        (dir / "none.key").string()},
       1},
      {"database in a missing directory",
       {"--sqlite", (dir / "no/such/dir.db").string(), "--port", "0"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The call comes back only when the process has ended, so each case relies on the server
    // giving up by itself.
    const CommandResult result = RunServerCommand(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_FALSE(result.err.empty());
    // The "listening" line is what ServerProcess waits for as the sign of a started server, so it
    // must not appear before a refusal.
    EXPECT_EQ(result.out.find("listening"), std::string::npos);
  }
}

TEST(ServerStart, ServesHttpsWithACertificateAndKey) {
  const fs::path dir = ServiceEnvironment::instance->dir();
  const std::string cert = (dir / "cert.pem").string();
  const std::string key = (dir / "key.pem").string();
  // Makes a self-signed certificate that is valid for one day. -nodes leaves the key without a
  // passphrase, so nothing has to be typed when the server loads it.
  const std::string make_cert =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
      " -subj /CN=127.0.0.1 -keyout '" +
      key + "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make_cert.c_str()), 0) << "the openssl command is needed";
  const std::vector<std::string> args{
      "--sqlite", (dir / "tls.db").string(), "--cert", cert, "--key", key, "--access-log", "off"};
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  ServerProcess server(args);
  httplib::SSLClient tls("127.0.0.1", server.port());
  // The certificate is signed by itself and not by an authority the client knows, so checking it
  // would end the connection before a request could be sent.
  tls.enable_server_certificate_verification(false);
  const std::string name = "tls-user#" + Random(5);
  const std::string id = NewDeviceId();
  const auto reply = tls.Get("/login.php" + Query(name, id));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, LoginOk(0));
  // The same port does not speak plain HTTP.
  EXPECT_NE(Get(server.port(), "/login.php" + Query(name, id)).body, LoginOk(0));
#else
  // Built without TLS support, the server is expected to refuse the certificate options rather
  // than serve plain HTTP. The port is added here because RunServerCommand passes only what it is
  // given.
  std::vector<std::string> with_port = args;
  with_port.insert(with_port.end(), {"--port", "0"});
  const CommandResult refused = RunServerCommand(with_port);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("cannot serve HTTPS"), std::string::npos);
#endif
}

}  // namespace
}  // namespace idleship::service_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  using idleship::service_test::ServiceEnvironment;
  // GoogleTest takes ownership of a registered environment and deletes it, so it is made with new
  // and not deleted here. It has to be registered before the tests run for its SetUp to create the
  // temporary directory.
  ServiceEnvironment::instance = new ServiceEnvironment;
  ::testing::AddGlobalTestEnvironment(ServiceEnvironment::instance);
  return RUN_ALL_TESTS();
}
