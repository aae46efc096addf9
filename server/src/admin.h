// `idleship-server admin`: grants ad-free uses, binds a name to a (new) device, shows accounts.
// Runs against the same database as the service, also while it runs.
#pragma once

#include "server_options.h"

namespace idleship::server {

// Runs one admin command; returns the process exit code (0 done, 1 refused or failed, 2 usage).
int RunAdmin(const AdminOptions& options);

}  // namespace idleship::server
