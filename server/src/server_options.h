// Command line of idleship-server: `serve` (the default) and `admin`.
#pragma once

#include <string>
#include <vector>

#include "service.h"
#include "storage.h"

namespace idleship::server {

struct ServeOptions {
  std::string host = "127.0.0.1";
  int port = 8080;              // 0 picks a free port and prints it
  std::string base_path = "/";  // the four scripts live under it; always starts and ends in '/'
  std::string web_root;         // a directory served at "/" (the web build); empty: none
  std::string cert_file;        // TLS certificate chain (PEM); with key_file enables HTTPS
  std::string key_file;         // TLS private key (PEM)
  std::string allow_origin;     // CORS origin allowed to call the scripts; empty: same origin
  int threads = 16;             // threads that run requests (the storage calls block)
  int io_threads = 0;           // threads for the connections and the fast storage calls; 0: cores
  int max_connections = 10000;  // open client connections in all (bounded by the fd limit)
  int max_connections_per_address = 1024;
  std::string access_log = "-";  // "-": standard error, "off", or a file to append to
  ServiceSettings service;
  StorageOptions storage;
};

struct AdminOptions {
  StorageOptions storage;
  std::vector<std::string> words;  // the admin command and its arguments
};

enum class Mode { kServe, kAdmin, kHelp };

struct CommandLine {
  Mode mode = Mode::kServe;
  ServeOptions serve;
  AdminOptions admin;
};

// Parses the arguments; throws std::invalid_argument with a message for the operator.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
const char* UsageText();

}  // namespace idleship::server
