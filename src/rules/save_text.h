// The save text: the record as one JSON object in field order, then "Check" and the MD5 of the
// JSON followed by the build's salt. One format for the save file, the export and the cloud.
#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "state/game_data.h"

namespace services {

// "Check" and the 32 hexadecimal digits that end every save text.
inline constexpr size_t kCheckTailSize = 37;

// Whatever computes the digest (a host's MD5 or the portable one): any object with
// std::string Md5Hex(std::string_view), bound by reference for the length of one call.
class Md5Ref {
 public:
  template <class D>
  requires requires(D& d, std::string_view b) {
    { d.Md5Hex(b) } -> std::convertible_to<std::string>;
  }
  Md5Ref(D& digest)  // NOLINT(google-explicit-constructor): callers pass their digest as it is
      : object_(&digest), call_([](void* o, std::string_view b) -> std::string {
          return static_cast<D*>(o)->Md5Hex(b);
        }) {}
  std::string Md5Hex(std::string_view bytes) const { return call_(object_, bytes); }

 private:
  void* object_;
  std::string (*call_)(void*, std::string_view);
};

// The web service's limit on a user name, in characters: a longer name never logged in.
inline constexpr size_t kMaxUserNameChars = 32;

// The build's salt: 8 ASCII characters.
std::string_view SaveSalt();

// J: one member per field of the record, in declaration order, no white space. Returns false and
// names the field in *fault when a number is not finite (JSON cannot hold it); out is then partial.
bool WriteSaveJson(const core::GameData& d, std::string& out, std::string* fault = nullptr);

// MD5 of the bytes of J followed by the salt, in lowercase hexadecimal.
std::string SaveDigest(std::string_view json, Md5Ref md5);

// J + "Check" + digest; nothing when the record cannot be written (see WriteSaveJson).
std::optional<std::string> MakeSaveText(const core::GameData& d, Md5Ref md5,
                                        std::string* fault = nullptr);

// The parts of a text: J is all but the last 37 characters, the digest the last 32. A text shorter
// than 37 characters is not complete and has neither.
struct SaveTextParts {
  std::string_view json;
  std::string_view digest;
  bool complete = false;
};
SaveTextParts SplitSaveText(std::string_view text);

// Applies J over the record, all or nothing: each member overwrites the field of its name, missing
// members leave their field alone, unknown members are ignored. An array shorter than the field
// fills the rest with 0, a longer one is cut to the field's length. Integer fields take any JSON
// number whose value is a whole number in range (5, 5.0, 5e0, -0). Text that is not a JSON object,
// a member of the wrong type, an integer field given a fraction or a value outside its range, a
// number that is not finite or a UserName longer than kMaxUserNameChars refuses the whole text
// (false, the reason in *why) and leaves the record as it was.
bool ApplySaveJson(std::string_view json, core::GameData& d, std::string* why = nullptr);

enum class ReadStatus {
  kApplied,      // the digest matched and J was applied
  kCheckFailed,  // too short, or the digest does not match
  kUnreadable,   // the digest matched but J cannot be applied
};

struct ReadResult {
  ReadStatus status = ReadStatus::kCheckFailed;
  std::string stored, computed;  // the digests compared (empty for a text that is too short)
  std::string why;               // why J could not be applied
};

// Checks a whole save text and applies its J over the record (see ApplySaveJson).
ReadResult ReadSaveText(std::string_view text, Md5Ref md5, core::GameData& d);

}  // namespace services
