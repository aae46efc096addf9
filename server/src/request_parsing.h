// The parts of a request the service reads itself: the query of a script, the upload form and the
// path of a file. Plain functions over bytes, so the fuzz targets can drive them directly.
#pragma once

#include <string>
#include <string_view>

#include "service.h"

namespace idleship::server {

// The query fields the scripts read. A field given more than once is ambiguous and stays empty,
// like a missing one. Keys and values are percent-decoded ('+' is a space); a broken escape
// stays as it is, as the game's earlier service took it.
struct ScriptQuery {
  Field username;
  Field device_id;             // "ID"
  Field version;               // cloudsaveversions.php only
  bool version_given = false;  // "version" appeared (once or more)
};
ScriptQuery ParseScriptQuery(std::string_view query);

// The upload's form fields, decoded; missing or repeated fields stay empty. False when the body
// is not a well-formed form (a broken escape, or more than 16 fields).
struct UploadForm {
  Field user;
  Field device_id;
  Field save_text;
};
bool ParseUploadForm(std::string_view body, UploadForm& form);

// Percent-decodes the path of a request target ('+' stays '+'; broken escapes stay as they
// are). False when the path holds a NUL, raw or encoded: no file or script name has one, and a
// NUL would cut the name short where the operating system reads it.
bool DecodeRequestPath(std::string_view path, std::string& out);

}  // namespace idleship::server
