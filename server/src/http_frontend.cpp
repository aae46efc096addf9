#include "http_frontend.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include "access_log.h"
#include "replies.h"

namespace idleship::server {
namespace {

constexpr char kTextType[] = "text/plain; charset=utf-8";
// Form fields an upload may carry at most; a body of many tiny fields is refused early.
constexpr std::size_t kMaxFormFields = 16;
// Room in an upload body for the other fields and percent-encoding of the save text
// (each encoded byte takes up to three).
constexpr std::size_t kBodyOverhead = 64 * 1024;

std::size_t UploadBodyLimit(std::size_t max_save_bytes) {
  return max_save_bytes * 3 + kBodyOverhead;
}

// What the access log learns about the request being handled on this thread.
struct RequestTrace {
  std::chrono::steady_clock::time_point start;
  bool started = false;
  const char* result = "";
  std::string user;
  std::string device_tag;
  std::size_t bytes_in = 0;
};
thread_local RequestTrace tl_trace;

std::int64_t UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Field QueryField(const httplib::Request& request, const char* key) {
  if (request.get_param_value_count(key) != 1) return std::nullopt;
  return request.get_param_value(key);
}

std::string_view TextForStatus(int status) {
  if (status == 404 || status == 405) return replies::kNotFound;
  if (status == 413 || status == 414) return replies::kRequestTooLarge;
  if (status >= 500) return replies::kServerBusy;
  return replies::kBadRequest;
}

// The web build names its bundled files NAME-HASH.EXT under /assets/ (HASH: 8 characters of
// [A-Za-z0-9_-], changing with the content): such a file can be kept for good. Everything else
// (index.html, sw.js, the manifest, the app icon) keeps its name across builds and must be
// revalidated, or a phone would go on running an old build.
bool IsHashedAsset(std::string_view path) {
  constexpr std::string_view kAssets = "/assets/";
  constexpr std::size_t kHash = 8;
  if (path.substr(0, kAssets.size()) != kAssets) return false;
  const std::string_view file = path.substr(path.rfind('/') + 1);
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == file.size() || dot < kHash + 2) return false;
  if (file[dot - kHash - 1] != '-') return false;
  const std::string_view hash = file.substr(dot - kHash, kHash);
  return std::all_of(hash.begin(), hash.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

const char* StaticCacheControl(std::string_view path) {
  return IsHashedAsset(path) ? "public, max-age=31536000, immutable" : "no-cache";
}

std::string RouteFor(const std::string& base_path, const char* script) {
  // The base path holds only [A-Za-z0-9/._~-]; of these only '.' means something in a regex.
  std::string pattern;
  for (const char c : base_path + script) {
    if (c == '.') pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

class Frontend {
 public:
  Frontend(const ServeOptions& options, Service& service, AccessLog* log)
      : options_(options), service_(service), log_(log) {}

  // Builds the server; throws std::runtime_error on a bad certificate or web root.
  std::unique_ptr<httplib::Server> Build() {
    std::unique_ptr<httplib::Server> server;
    if (!options_.cert_file.empty()) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
      auto tls = std::make_unique<httplib::SSLServer>(options_.cert_file.c_str(),
                                                      options_.key_file.c_str());
      if (!tls->is_valid()) {
        throw std::runtime_error("cannot use the TLS certificate " + options_.cert_file +
                                 " with the key " + options_.key_file);
      }
      server = std::move(tls);
#else
      throw std::runtime_error(
          "this idleship-server was built against a cpp-httplib without OpenSSL, so it cannot "
          "serve HTTPS: drop --cert/--key, or put a TLS proxy in front");
#endif
    } else {
      server = std::make_unique<httplib::Server>();
    }
    Configure(*server);
    return server;
  }

  int listen_socket() const { return listen_socket_; }

 private:
  void Configure(httplib::Server& server) {
    const int threads = options_.threads;
    server.new_task_queue = [threads] {
      return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(10000);
    server.set_keep_alive_timeout(5);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_payload_max_length(UploadBodyLimit(options_.service.max_save_bytes));
    server.set_socket_options([this](socket_t sock) {
      // Plain SO_REUSEADDR: a restart may reuse the port at once, but two instances can never
      // share it by mistake (httplib's default SO_REUSEPORT would let them).
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listen_socket_ = sock;
    });

    if (!options_.web_root.empty()) {
      if (!server.set_mount_point("/", options_.web_root,
                                  {{"X-Content-Type-Options", "nosniff"}})) {
        throw std::runtime_error("--web-root " + options_.web_root + " is not a directory");
      }
      server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
      server.set_file_extension_and_mimetype_mapping("mjs", "text/javascript");
      server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
      server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
      // After routing rather than as a file handler, which httplib skips for HEAD. Every script
      // reply carries its own no-store, so a 200 without one is a file of the web root.
      server.set_post_routing_handler(
          [](const httplib::Request& request, httplib::Response& response) {
            if ((response.status == 200 || response.status == 206) &&
                !response.has_header("Cache-Control")) {
              response.set_header("Cache-Control", StaticCacheControl(request.path));
            }
          });
    }

    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      tl_trace = RequestTrace{};
      tl_trace.start = std::chrono::steady_clock::now();
      tl_trace.started = true;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
          if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          response.set_content(std::string(TextForStatus(response.status)), kTextType);
          return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
          response.status = 500;
          response.set_content(std::string(replies::kServerBusy), kTextType);
          tl_trace.result = "exception";
        });
    if (log_) {
      server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        Log(request, response);
      });
    }

    const std::string& base = options_.base_path;
    // httplib answers HEAD with the GET handler; the scripts change state (a login registers a
    // name, a use spends a count), so HEAD is refused instead of acting without a reply.
    auto refuse_head = [](const httplib::Request& request, httplib::Response& response) {
      if (request.method != "HEAD") return false;
      response.status = 405;
      response.set_header("Allow", "GET");
      tl_trace.result = "method_not_allowed";
      return true;
    };
    // The scripts that take the name and the device identifier from the query.
    using QueryScript = Reply (Service::*)(const Field&, const Field&);
    static constexpr std::pair<const char*, QueryScript> kQueryScripts[] = {
        {"login.php", &Service::Login},
        {"UseAD.php", &Service::UseAd},
        {"cloudsaveread.php", &Service::Download},
    };
    for (const auto& [script, run] : kQueryScripts) {
      server.Get(RouteFor(base, script), [this, refuse_head, run = run](const auto& request,
                                                                        auto& response) {
        if (refuse_head(request, response)) return;
        Send(response, (service_.*run)(QueryField(request, "username"), QueryField(request, "ID")));
      });
    }
    server.Post(
        RouteFor(base, "cloudsave.php"),
        [this](const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& reader) { Upload(request, response, reader); });
  }

  // Reads the form body itself: httplib's own form parsing stops at 8 KiB, far below a save.
  void Upload(const httplib::Request& request, httplib::Response& response,
              const httplib::ContentReader& reader) {
    const std::size_t limit = UploadBodyLimit(options_.service.max_save_bytes);
    if (request.is_multipart_form_data()) {
      return Send(
          response,
          {.status = 400, .body = std::string(replies::kBadRequest), .result = "not_a_form"});
    }
    std::string body;
    bool too_large = false;
    const bool complete = reader([&](const char* data, std::size_t size) {
      if (body.size() + size > limit) {
        too_large = true;
        return false;
      }
      body.append(data, size);
      return true;
    });
    tl_trace.bytes_in = body.size();
    if (too_large || response.status == 413) {
      // The rest of the body is still on the wire: this connection cannot carry another request.
      response.set_header("Connection", "close");
      return Send(response, {.status = 413,
                             .body = std::string(replies::kRequestTooLarge),
                             .result = "body_too_large"});
    }
    UploadForm form;
    if (!complete || !ParseUploadForm(body, form)) {
      response.set_header("Connection", "close");
      return Send(
          response,
          {.status = 400, .body = std::string(replies::kBadRequest), .result = "not_a_form"});
    }
    body.clear();
    body.shrink_to_fit();
    Send(response, service_.Upload(form.user, form.device_id, form.save_text));
  }

  void Send(httplib::Response& response, Reply reply) {
    response.status = reply.status;
    response.body = std::move(reply.body);
    response.set_header("Content-Type", kTextType);
    response.set_header("Cache-Control", "no-store");
    if (!options_.allow_origin.empty()) {
      response.set_header("Access-Control-Allow-Origin", options_.allow_origin);
    }
    tl_trace.result = reply.result;
    tl_trace.user = std::move(reply.user);
    tl_trace.device_tag = std::move(reply.device_tag);
  }

  void Log(const httplib::Request& request, const httplib::Response& response) {
    AccessEntry entry;
    entry.unix_ms = UnixMillis();
    entry.remote = request.remote_addr;
    entry.method = request.method;
    entry.path = request.path;
    entry.status = response.status;
    entry.result = tl_trace.result;
    entry.user = tl_trace.user;
    entry.device_tag = tl_trace.device_tag;
    entry.bytes_in = tl_trace.bytes_in;
    entry.bytes_out = response.body.size();
    if (tl_trace.started) {
      entry.micros = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - tl_trace.start)
                         .count();
    }
    log_->Write(FormatAccessEntry(entry));
    tl_trace = RequestTrace{};
  }

  const ServeOptions& options_;
  Service& service_;
  AccessLog* log_;
  std::atomic<int> listen_socket_{-1};
};

std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

bool ParseUploadForm(std::string_view body, UploadForm& form) {
  int seen[3] = {0, 0, 0};
  std::size_t fields = 0;
  std::size_t pos = 0;
  std::string key;
  while (pos < body.size()) {
    std::size_t end = body.find('&', pos);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(pos, end - pos);
    pos = end + 1;
    if (pair.empty()) continue;
    if (++fields > kMaxFormFields) return false;
    const std::size_t equals = pair.find('=');
    if (!DecodeFormValue(pair.substr(0, equals), key)) return false;
    int index = -1;
    Field* target = nullptr;
    if (key == "User") {
      index = 0, target = &form.user;
    } else if (key == "ID") {
      index = 1, target = &form.device_id;
    } else if (key == "SaveTxt") {
      index = 2, target = &form.save_text;
    } else {
      continue;  // unknown fields are ignored, as a form handler would
    }
    if (++seen[index] > 1) {
      target->reset();  // a repeated field is ambiguous: treat it as missing
      continue;
    }
    std::string value;
    const std::string_view raw =
        equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    if (!DecodeFormValue(raw, value)) return false;
    *target = std::move(value);
  }
  return true;
}

int RunServe(const ServeOptions& options) {
  std::unique_ptr<AccessLog> log;
  std::unique_ptr<Storage> storage;
  try {
    if (options.access_log != "off") log = std::make_unique<AccessLog>(options.access_log);
    storage = OpenStorage(options.storage);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idleship-server: %s\n", error.what());
    return 1;
  }
  Service service(*storage, options.service, DeviceTagger(storage->LogKey()));
  Frontend frontend(options, service, log.get());
  std::unique_ptr<httplib::Server> server;
  try {
    server = frontend.Build();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idleship-server: %s\n", error.what());
    return 1;
  }

  int port = options.port;
  const bool bound = port == 0 ? (port = server->bind_to_any_port(options.host)) > 0
                               : server->bind_to_port(options.host, port);
  if (!bound) {
    std::fprintf(stderr, "idleship-server: cannot listen on %s:%d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  // httplib listens with a backlog of 5; a burst of clients connecting at once needs more.
  if (frontend.listen_socket() >= 0) ::listen(frontend.listen_socket(), SOMAXCONN);

  std::printf("idleship-server listening on %s://%s:%d%s (%s)\n",
              options.cert_file.empty() ? "http" : "https", HostForUrl(options.host).c_str(), port,
              options.base_path.c_str(), options.storage.postgres.empty() ? "sqlite" : "postgres");
  std::fflush(stdout);

  const sigset_t stop_signals = StopSignals();
  std::atomic<bool> listening_done{false};
  std::thread waiter([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    if (!listening_done) server->stop();
  });
  const bool clean = server->listen_after_bind();
  listening_done = true;
  // Wakes the waiter when the server stopped on its own; a signal sent by us is just consumed.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  server.reset();
  return clean ? 0 : 1;
}

}  // namespace idleship::server
