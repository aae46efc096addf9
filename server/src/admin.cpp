/*
 * Runs one account command against the storage and reports through the exit status, with results
 * on standard output and errors on standard error. All arguments are checked before the database
 * is opened, so a malformed command never connects. The command then makes a single Storage call
 * for its work, and its outcome is mapped to a printed result or to Refused. Exceptions from
 * opening or using the storage end as status 1.
 */
#include "admin.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "credentials.h"

namespace idleship::server {
namespace {

int Usage(const char* message) {
  std::fprintf(stderr, "idleship-server admin: %s\n", message);
  return 2;
}

int Refused(const char* message, const std::string& name) {
  std::fprintf(stderr, "idleship-server admin: %s: %s\n", message, name.c_str());
  return 1;
}

// One account as a tab-separated line: name, uses, save bytes (-1: none), created, saved (Unix s).
void PrintAccount(const AccountInfo& account) {
  std::printf("%s\t%d\t%lld\t%lld\t%lld\n", account.name.c_str(), account.uses,
              static_cast<long long>(account.save_bytes),
              static_cast<long long>(account.created_at), static_cast<long long>(account.saved_at));
}

}  // namespace

int RunAdmin(const AdminOptions& options) {
  const std::vector<std::string>& words = options.words;
  // words must not be empty, since front() is taken before the count is checked.
  const std::string& command = words.front();
  const bool known =
      (command == "grant" && words.size() == 3) || (command == "bind" && words.size() == 3) ||
      (command == "show" && words.size() == 2) || (command == "list" && words.size() == 1);
  if (!known) return Usage("commands: grant NAME COUNT | bind NAME DEVICE_ID | show NAME | list");
  // list has no second word and skips this. A bad name counts as refused (1), while a bad COUNT or
  // DEVICE_ID counts as usage (2).
  if (words.size() >= 2 && !ValidUserName(words[1]))
    return Refused("not a valid user name", words[1]);

  std::int64_t count = 0;
  if (command == "grant") {
    const std::string& text = words[2];
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 and is
    // caught only by comparing end with the end of the text. It takes a leading minus but no plus.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < -kMaxUses ||
        count > kMaxUses) {
      return Usage("COUNT must be a whole number (negative takes uses away)");
    }
  }
  if (command == "bind" && !ValidDeviceId(words[2])) {
    return Usage("DEVICE_ID must be 8 to 64 letters, digits or -_.:");
  }

  try {
    StorageOptions storage_options = options.storage;
    storage_options.postgres_pool = 1;  // one command, one connection
    const std::unique_ptr<Storage> storage = OpenStorage(storage_options);
    if (command == "grant") {
      const CountResult granted = storage->Grant(words[1], count);
      if (granted.outcome == Outcome::kUnknownUser) return Refused("no such user", words[1]);
      if (granted.outcome != Outcome::kOk)
        return Refused("the database refused the change", words[1]);
      std::printf("%d\n", granted.uses);
    } else if (command == "bind") {
      bool created = false;
      // The storage is given the digest from DeviceKey, not the identifier typed on the command
      // line.
      if (storage->Bind(words[1], DeviceKey(words[2]), UnixSecondsNow(), created) != Outcome::kOk) {
        return Refused("the database refused the change", words[1]);
      }
      std::printf("%s\n", created ? "created" : "rebound");
    } else if (command == "show") {
      const auto accounts = storage->List(words[1]);
      if (accounts.empty()) return Refused("no such user", words[1]);
      PrintAccount(accounts.front());
    } else {
      for (const AccountInfo& account : storage->List(std::nullopt)) PrintAccount(account);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idleship-server admin: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace idleship::server
