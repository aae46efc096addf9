// The HTTP side of the service: an event loop (Boost.Asio/Beast) that holds every connection
// without a thread of its own, with the requests' storage calls on a small pool. Routes the four
// scripts to `Service`, serves the web build, applies the size, time and connection limits, TLS
// and the access log, and runs until SIGINT or SIGTERM.
#pragma once

#include <signal.h>

#include "server_options.h"

namespace idleship::server {

// SIGINT and SIGTERM: the signals that stop the service.
sigset_t StopSignals();

// Runs the service; returns the process exit code. The stop signals must already be blocked in
// every thread (main does this first), so that one thread here can wait for them.
int RunServe(const ServeOptions& options);

}  // namespace idleship::server
