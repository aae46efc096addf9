// The HTTP side of the service: routes the four scripts to `Service`, serves the web build, applies
// the size limits, TLS and the access log, and runs until SIGINT or SIGTERM.
#pragma once

#include <signal.h>

#include <optional>
#include <string>
#include <string_view>

#include "server_options.h"
#include "service.h"

namespace idleship::server {

// SIGINT and SIGTERM: the signals that stop the service.
sigset_t StopSignals();

// Runs the service; returns the process exit code. The stop signals must already be blocked in
// every thread (main does this first), so that one thread here can wait for them.
int RunServe(const ServeOptions& options);

// The upload's form fields, decoded; missing or repeated fields stay empty. False when the body
// is not a well-formed form.
struct UploadForm {
  Field user;
  Field device_id;
  Field save_text;
};
bool ParseUploadForm(std::string_view body, UploadForm& form);

}  // namespace idleship::server
