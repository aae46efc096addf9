/*
 * Turns checked request fields into storage calls and the storage's results into replies. Each
 * script method first runs CheckCaller, which either writes a refusal or yields the device key for
 * the storage to compare. A storage outcome other than kOk then goes through RefuseOutcome. Login
 * and UseAd hand their reply to a callback that may run later, while the other three wait for the
 * storage and return. A Reply starts as status 200 with result "ok", so success paths set little
 * more than the body.
 */
#include "service.h"

#include <charconv>

#include "replies.h"

namespace idleship::server {
namespace {

// Replaces the body but leaves user and device_tag, so the log can still name the caller. The
// result pointer is stored as it is, so pass a string literal.
void Refuse(Reply& reply, int status, std::string_view text, const char* result) {
  reply.status = status;
  reply.body.assign(text);
  reply.result = result;
}

// Turns a refusal found by the storage into its reply.
void RefuseOutcome(Reply& reply, Outcome outcome) {
  // Without a default label, a compiler can warn when a new Outcome is not handled. Callers deal
  // with kOk themselves; if it did arrive here, it would be answered with 503.
  switch (outcome) {
    case Outcome::kUnknownUser:
      return Refuse(reply, 404, replies::kUnknownUser, "unknown_user");
    case Outcome::kWrongDevice:
      return Refuse(reply, 403, replies::kWrongDevice, "wrong_device");
    case Outcome::kNoUsesLeft:
      return Refuse(reply, 409, replies::kNoUsesLeft, "no_uses_left");
    case Outcome::kNoSave:
      return Refuse(reply, 404, replies::kNoSave, "no_save");
    case Outcome::kNoVersion:
      return Refuse(reply, 404, replies::kNoVersion, "no_version");
    case Outcome::kRegistrationClosed:
      return Refuse(reply, 403, replies::kRegistrationClosed, "registration_closed");
    case Outcome::kOk:
    case Outcome::kStorageError:
      break;
  }
  Refuse(reply, 503, replies::kServerBusy, "storage_error");
}

// A version number as the list gives it: a whole positive decimal number, nothing around it.
bool ParseVersion(const std::string& text, std::int64_t& number) {
  const char* end = text.data() + text.size();
  // "12x" stores 12 in number before the function returns false, so number counts only when the
  // result is true. Leading zeros pass: "007" is version 7.
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return !text.empty() && text.front() != '-' && error == std::errc() && stop == end && number > 0;
}

}  // namespace

// The storage is held by reference and must outlive the service.
Service::Service(Storage& storage, ServiceSettings settings, DeviceTagger tagger)
    : storage_(storage), settings_(settings), tagger_(std::move(tagger)) {}

// The name is checked first, so it is the one reported when both fields are bad. The key is
// written only on success, and the storage is not consulted, so a refusal here says nothing about
// whether the account exists.
bool Service::CheckCaller(const Field& name, const Field& device_id, Reply& reply,
                          std::string& key) {
  if (!name || !ValidUserName(*name)) {
    Refuse(reply, 400, replies::kBadName, "bad_name");
    return false;
  }
  reply.user = *name;
  if (!device_id || !ValidDeviceId(*device_id)) {
    Refuse(reply, 400, replies::kBadDeviceId, "bad_device_id");
    return false;
  }
  // Two values are derived from the identifier: the tag goes into the reply for the log, the key
  // goes to the storage.
  reply.device_tag = tagger_.Tag(*device_id);
  key = DeviceKey(*device_id);
  return true;
}

void Service::Login(const Field& name, const Field& device_id, ReplyDone done) {
  Reply reply;
  std::string key;
  if (!CheckCaller(name, device_id, reply, key)) return done(std::move(reply));
  // The key is a local of this call, so a storage that finishes later must keep its own copy. The
  // callback captures only the reply and done, not the service, and is mutable so that both can be
  // moved or changed inside it.
  storage_.LoginThen(*name, key, settings_.open_registration, settings_.initial_uses,
                     UnixSecondsNow(),
                     [reply = std::move(reply), done = std::move(done)](CountResult found) mutable {
                       if (found.outcome != Outcome::kOk) {
                         RefuseOutcome(reply, found.outcome);
                       } else {
                         reply.body.reserve(24);
                         reply.body.append(replies::kLoginHead).append(replies::kLoginSeparator);
                         reply.body.append(std::to_string(found.uses));
                         // Only the log tells a new account from an old one; the text sent has the
                         // same form for both.
                         reply.result = found.registered ? "registered" : "ok";
                       }
                       done(std::move(reply));
                     });
}

void Service::UseAd(const Field& name, const Field& device_id, ReplyDone done) {
  Reply reply;
  std::string key;
  if (!CheckCaller(name, device_id, reply, key)) return done(std::move(reply));
  // Checking and taking are one storage call, so two requests cannot both spend the last use. With
  // 5 uses left the body is "4"; with none the outcome is kNoUsesLeft and the status 409.
  storage_.UseOneThen(*name, key,
                      [reply = std::move(reply), done = std::move(done)](CountResult used) mutable {
                        if (used.outcome != Outcome::kOk) {
                          RefuseOutcome(reply, used.outcome);
                        } else {
                          reply.body = std::to_string(used.uses);
                        }
                        done(std::move(reply));
                      });
}

Reply Service::Upload(const Field& name, const Field& device_id, const Field& save_text) {
  Reply reply;
  std::string key;
  if (!CheckCaller(name, device_id, reply, key)) return reply;
  if (!save_text || save_text->empty()) {
    Refuse(reply, 400, replies::kEmptySave, "empty_save");
    return reply;
  }
  // The limit counts bytes and is itself allowed: by default 2097152 pass and 2097153 get 413.
  // Testing the size first keeps longer texts away from ValidSaveText.
  if (save_text->size() > settings_.max_save_bytes) {
    Refuse(reply, 413, replies::kSaveTooLarge, "save_too_large");
    return reply;
  }
  if (!ValidSaveText(*save_text)) {
    Refuse(reply, 400, replies::kBadSave, "bad_save");
    return reply;
  }
  // Waits for the storage, so the success text is sent only after it has reported kOk.
  const Outcome stored = storage_.StoreSave(*name, key, *save_text, UnixSecondsNow());
  if (stored != Outcome::kOk) {
    RefuseOutcome(reply, stored);
    return reply;
  }
  reply.body.assign(replies::kSaved);
  return reply;
}

Reply Service::Download(const Field& name, const Field& device_id) {
  Reply reply;
  std::string key;
  if (!CheckCaller(name, device_id, reply, key)) return reply;
  SaveResult read = storage_.ReadSave(*name, key);
  if (read.outcome != Outcome::kOk) {
    RefuseOutcome(reply, read.outcome);
    return reply;
  }
  reply.body = std::move(read.text);
  return reply;
}

Reply Service::Versions(const Field& name, const Field& device_id, const Field& version,
                        bool version_given) {
  Reply reply;
  std::string key;
  if (!CheckCaller(name, device_id, reply, key)) return reply;
  std::int64_t number = 0;
  // For "version=2&version=3" the field is empty but version_given is true, so the request is
  // refused instead of being answered with the list. The empty test comes first because
  // ParseVersion needs a value to read.
  if (version_given && (!version || !ParseVersion(*version, number))) {
    Refuse(reply, 400, replies::kBadVersion, "bad_version");
    return reply;
  }
  if (version_given) {
    SaveResult read = storage_.ReadVersion(*name, key, number);
    if (read.outcome != Outcome::kOk) {
      RefuseOutcome(reply, read.outcome);
      return reply;
    }
    reply.body = std::move(read.text);
    return reply;
  }
  const VersionsResult listed = storage_.ListVersions(*name, key);
  // An account without uploads is listed as kOk with no versions. It gets the same no_save refusal
  // as a download, not an empty 200.
  if (listed.outcome == Outcome::kOk && listed.versions.empty()) {
    RefuseOutcome(reply, Outcome::kNoSave);
    return reply;
  }
  if (listed.outcome != Outcome::kOk) {
    RefuseOutcome(reply, listed.outcome);
    return reply;
  }
  for (const SaveVersion& kept : listed.versions) {
    // The newline goes before each line but the first, so the text does not end in one. The
    // storage's order is kept; a line looks like "3|1700000000|512".
    if (!reply.body.empty()) reply.body.push_back('\n');
    reply.body.append(std::to_string(kept.number)).push_back(replies::kVersionFieldSeparator);
    reply.body.append(std::to_string(kept.saved_at)).push_back(replies::kVersionFieldSeparator);
    reply.body.append(std::to_string(kept.bytes));
  }
  return reply;
}

}  // namespace idleship::server
