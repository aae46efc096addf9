// The four scripts of the game's web service, independent of the HTTP library: each takes the
// request's fields and returns the status and text to send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "credentials.h"
#include "storage.h"

namespace idleship::server {

// A request field: empty optional when it is missing or given more than once.
using Field = std::optional<std::string>;

// What a script answers, with what the access log records about it.
struct Reply {
  int status = 200;
  std::string body{};
  const char* result = "ok";  // short outcome code for the log
  std::string user{};         // the user name when it was valid
  std::string device_tag{};   // keyed tag of the device identifier when it was valid
};

struct ServiceSettings {
  bool open_registration = true;  // a first login binds a free name to its device
  int initial_uses = 0;           // ad-free uses of a new account
  std::size_t max_save_bytes = 2 * 1024 * 1024;
};

class Service {
 public:
  Service(Storage& storage, ServiceSettings settings, DeviceTagger tagger);

  // Login and UseAd finish through `done`: at once, or on a storage thread once the storage
  // has done its part (Storage::NonBlocking tells whether the calls may block their caller).
  using ReplyDone = std::function<void(Reply)>;
  // login.php: " 登录成功" + "|" + count, or a refusal.
  void Login(const Field& name, const Field& device_id, ReplyDone done);
  // UseAD.php: the new count, or a refusal.
  void UseAd(const Field& name, const Field& device_id, ReplyDone done);
  // cloudsave.php: "存档成功", or a refusal; a save text over the limit is refused whole.
  Reply Upload(const Field& name, const Field& device_id, const Field& save_text);
  // cloudsaveread.php: the stored text, or a refusal.
  Reply Download(const Field& name, const Field& device_id);
  // cloudsaveversions.php: without `version` the kept uploads, one line each, newest first
  // ("number|unix seconds|bytes"); with it that upload's text. `version_given` tells a repeated
  // `version` (refused) from a missing one.
  Reply Versions(const Field& name, const Field& device_id, const Field& version,
                 bool version_given);

  const ServiceSettings& settings() const { return settings_; }

 private:
  // Validates name and identifier; on success fills the log fields and the device key.
  bool CheckCaller(const Field& name, const Field& device_id, Reply& reply, std::string& key);

  Storage& storage_;
  ServiceSettings settings_;
  DeviceTagger tagger_;
};

}  // namespace idleship::server
