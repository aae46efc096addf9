#include "http_frontend.h"

// Asio 1.74's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>
// clang-format off
#include <boost/asio.hpp>
// clang-format on
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "access_log.h"
#include "connection_limits.h"
#include "replies.h"
#include "request_parsing.h"
#include "static_files.h"

namespace idleship::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using asio::awaitable;
using asio::use_awaitable;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kTextType[] = "text/plain; charset=utf-8";
// The whole request head must arrive within this; a body gets it again plus its transfer time.
constexpr auto kRequestDeadline = 10s;
// A keep-alive connection with no new request for this long is closed.
constexpr auto kIdleTimeout = 5s;
// The slowest transfer a body or a reply is given time for, in bytes per second.
constexpr std::size_t kSlowestRate = 64 * 1024;
constexpr std::size_t kMaxTarget = 8 * 1024;
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr unsigned kMaxRequestsPerConnection = 10000;
// Bytes of a refused request's body read and dropped, so the client sees the reply rather than a
// reset; beyond it the connection is just closed.
constexpr std::size_t kMaxDrain = 16 * 1024 * 1024;
// Connections refused at once; beyond it a refused connection is closed without a reply.
constexpr int kMaxRefusing = 1024;
// Descriptors kept for the databases, the log and the listening socket.
constexpr std::size_t kReservedFiles = 128;
// Room in an upload body for the other fields and percent-encoding of the save text
// (each encoded byte takes up to three).
constexpr std::size_t kBodyOverhead = 64 * 1024;

std::size_t UploadBodyLimit(std::size_t max_save_bytes) {
  return max_save_bytes * 3 + kBodyOverhead;
}

Clock::duration TransferTime(std::size_t bytes) {
  return std::chrono::seconds(bytes / kSlowestRate);
}

std::int64_t UnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// Raises the descriptor limit as far as allowed: every open connection holds one.
std::size_t RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// A reply with what the access log records about it. Its moves may throw (the reply's headers
// allocate); nothing here needs them not to.
struct Answer {  // NOLINT(bugprone-exception-escape)
  Response response;
  const char* result = "";
  std::string user{};
  std::string device_tag{};
  bool close = false;  // the connection cannot carry another request
};
using ScriptReply = ::idleship::server::Reply;

beast::string_view View(std::string_view text) { return {text.data(), text.size()}; }

// Sets the headers every reply carries, in the order the service always sent them.
// `length` is the body's, or for HEAD the length of the body GET would send.
void Finish(Response& response, std::string_view content_type, bool close, std::size_t length) {
  if (close) response.set(http::field::connection, "close");
  response.set(http::field::content_length, std::to_string(length));
  response.set(http::field::content_type, View(content_type));
  if (!close) response.set(http::field::keep_alive, "timeout=5, max=10000");
}

Response TextResponse(int status, std::string_view text, bool close) {
  Response response(static_cast<http::status>(status), 11);
  response.body().assign(text);
  Finish(response, kTextType, close, response.body().size());
  return response;
}

class Frontend {
 public:
  Frontend(const ServeOptions& options, Service& service, bool storage_non_blocking, AccessLog* log)
      : options_(options),
        service_(service),
        log_(log),
        limits_(
            std::min<std::size_t>(static_cast<std::size_t>(options.max_connections),
                                  std::max(RaiseFileLimit(), 2 * kReservedFiles) - kReservedFiles),
            static_cast<std::size_t>(options.max_connections_per_address)),
        pool_(static_cast<std::size_t>(options.threads)),
        storage_non_blocking_(storage_non_blocking) {
    if (!options.web_root.empty()) web_root_.emplace(options.web_root);
    if (!options.cert_file.empty()) {
      tls_.emplace(ssl::context::tls_server);
      try {
        tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                          ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                          ssl::context::no_tlsv1_1);
        tls_->use_certificate_chain_file(options.cert_file);
        tls_->use_private_key_file(options.key_file, ssl::context::pem);
      } catch (const boost::system::system_error&) {
        throw std::runtime_error("cannot use the TLS certificate " + options.cert_file +
                                 " with the key " + options.key_file);
      }
    }
    for (const char* script : {"login.php", "UseAD.php", "cloudsaveread.php",
                               "cloudsaveversions.php", "cloudsave.php"}) {
      script_paths_.push_back(options.base_path + script);
    }
    const int io_threads =
        options.io_threads > 0
            ? options.io_threads
            : static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    for (int i = 0; i < io_threads; ++i) {
      contexts_.push_back(std::make_unique<asio::io_context>(1));
      guards_.emplace_back(contexts_.back()->get_executor());
      inboxes_.push_back(std::make_unique<Inbox>(*contexts_.back()));
    }
  }

  // Binds the listening socket; returns the port, or 0 when it cannot listen.
  int Bind() {
    boost::system::error_code error;
    const auto address = asio::ip::make_address(options_.host, error);
    if (error) return 0;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    acceptor_.emplace(*contexts_.front());
    acceptor_->open(endpoint.protocol(), error);
    // Plain SO_REUSEADDR: a restart may reuse the port at once, but two instances can never
    // share it by mistake.
    if (!error) acceptor_->set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_->bind(endpoint, error);
    if (!error) acceptor_->listen(asio::socket_base::max_listen_connections, error);
    if (error) return 0;
    return acceptor_->local_endpoint().port();
  }

  // Serves until `stop` is called from another thread.
  void Run() {
    asio::co_spawn(*contexts_.front(), Accept(), asio::detached);
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
      threads_.emplace_back([this, i] { contexts_[i]->run(); });
    }
    contexts_.front()->run();
    for (auto& thread : threads_) thread.join();
    // Work still on the pool posts its reply to a stopped context, which drops it.
    pool_.join();
  }

  // Stops accepting, lets the requests in flight finish (up to their deadlines), then returns
  // from Run.
  void Stop() {
    stopping_ = true;
    asio::post(*contexts_.front(), [this] {
      boost::system::error_code ignored;
      acceptor_->close(ignored);
    });
    const auto give_up = Clock::now() + kRequestDeadline + 2s;
    while (limits_.open() > 0 && Clock::now() < give_up) {
      limits_.CloseIdle();
      std::this_thread::sleep_for(20ms);
    }
    for (auto& guard : guards_) guard.reset();
    for (auto& context : contexts_) context->stop();
  }

 private:
  awaitable<void> Accept() {
    std::size_t next = 0;
    while (!stopping_) {
      boost::system::error_code error;
      asio::io_context& context = *contexts_[next++ % contexts_.size()];
      tcp::socket socket =
          co_await acceptor_->async_accept(context, asio::redirect_error(use_awaitable, error));
      if (error) {
        if (error == asio::error::operation_aborted || stopping_) break;
        // Out of descriptors or memory for a moment: wait instead of spinning on the error.
        asio::steady_timer pause(co_await asio::this_coro::executor, 50ms);
        co_await pause.async_wait(asio::redirect_error(use_awaitable, error));
        continue;
      }
      asio::co_spawn(context, Connection(std::move(socket)), asio::detached);
    }
  }

  // What an idle closer reaches: the connection's socket while it exists.
  struct Link {
    beast::tcp_stream* stream = nullptr;
  };

  awaitable<void> Connection(tcp::socket socket) {
    boost::system::error_code error;
    socket.set_option(tcp::no_delay(true), error);
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) co_return;
    const std::string remote = peer.address().to_string();
    const auto executor = socket.get_executor();
    beast::tcp_stream stream(std::move(socket));
    auto link = std::make_shared<Link>(Link{&stream});
    std::unique_ptr<ConnectionLimits::Ticket> ticket = limits_.Admit(remote, [executor, link] {
      asio::post(executor, [link] {
        if (link->stream) link->stream->close();
      });
    });
    struct Unlink {
      Link& link;
      ~Unlink() { link.stream = nullptr; }
    } unlink{*link};

    if (tls_) {
      beast::ssl_stream<beast::tcp_stream&> secure(stream, *tls_);
      stream.expires_after(kRequestDeadline);
      co_await secure.async_handshake(ssl::stream_base::server,
                                      asio::redirect_error(use_awaitable, error));
      if (error) co_return;
      co_await Serve(secure, stream, remote, ticket.get());
      if (stream.socket().is_open()) {
        stream.expires_after(2s);
        co_await secure.async_shutdown(asio::redirect_error(use_awaitable, error));
      }
    } else {
      co_await Serve(stream, stream, remote, ticket.get());
    }
  }

  // Serves the requests of one connection; `ticket` is null when it is over the limits and
  // gets only the busy reply.
  template <typename Stream>
  awaitable<void> Serve(Stream& stream, beast::tcp_stream& lowest, const std::string& remote,
                        ConnectionLimits::Ticket* ticket) {
    boost::system::error_code error;
    if (!ticket) {
      if (refusing_.fetch_add(1) < kMaxRefusing) {
        Answer busy{.response = TextResponse(503, replies::kServerBusy, true),
                    .result = "connection_limit"};
        busy.response.set(http::field::retry_after, "5");
        beast::flat_buffer none;
        co_await Reply(stream, lowest, none, busy, remote, "", "", Clock::now(), 0);
      }
      refusing_.fetch_sub(1);
      co_return;
    }
    beast::flat_buffer buffer;
    for (unsigned served = 0;; ++served) {
      if (buffer.size() == 0) {
        // Between requests: costs a descriptor and this frame, and may be closed for room.
        ticket->Idle();
        lowest.expires_after(served == 0 ? kRequestDeadline : kIdleTimeout);
        const std::size_t got = co_await stream.async_read_some(
            buffer.prepare(4096), asio::redirect_error(use_awaitable, error));
        buffer.commit(got);
        if (error || stopping_) co_return;
      }
      if (!ticket->Busy()) co_return;
      const auto start = Clock::now();
      // One deadline for the whole head, not for each read: a client sending a byte now and
      // then cannot hold the connection longer.
      lowest.expires_at(start + kRequestDeadline);
      http::request_parser<http::string_body> parser;
      parser.header_limit(kMaxHead);
      const std::size_t body_limit = UploadBodyLimit(options_.service.max_save_bytes);
      // Checked by hand once the head is in: the parser would refuse a long body as a bad head.
      parser.body_limit(std::numeric_limits<std::uint64_t>::max());
      co_await http::async_read_header(stream, buffer, parser,
                                       asio::redirect_error(use_awaitable, error));
      if (error) {
        if (error == http::error::header_limit) {
          Answer answer{.response = TextResponse(431, replies::kRequestTooLarge, true)};
          co_await Reply(stream, lowest, buffer, answer, remote, "", "", start, 0);
        } else if (error != beast::error::timeout && error != http::error::end_of_stream &&
                   error != asio::error::operation_aborted && error != asio::error::eof &&
                   error != asio::error::connection_reset) {
          Answer answer{.response = TextResponse(400, replies::kBadRequest, true)};
          co_await Reply(stream, lowest, buffer, answer, remote, "", "", start, 0);
        }
        co_return;
      }
      const auto& head = parser.get();
      const std::string target(head.target());
      const std::string method(head.method_string());
      const std::size_t question = target.find('?');
      std::string path;
      const bool path_ok = DecodeRequestPath(std::string_view(target).substr(0, question), path);
      if (target.size() > kMaxTarget) {
        Answer answer{.response = TextResponse(414, replies::kRequestTooLarge, true)};
        co_await Reply(stream, lowest, buffer, answer, remote, method, "", start, 0);
        co_return;
      }
      const auto declared = parser.content_length();
      const bool expects_continue = beast::iequals(head[http::field::expect], "100-continue");
      if (declared && *declared > body_limit) {
        // A client that did not ask first is sending the body: take it in and drop it, or it
        // would see a reset instead of the reply.
        if (!expects_continue && *declared <= kMaxDrain) {
          lowest.expires_at(start + kRequestDeadline + TransferTime(*declared));
          std::size_t left = *declared;
          while (left > 0) {
            const std::size_t take = std::min(left, buffer.size());
            buffer.consume(take);
            left -= take;
            if (left == 0) break;
            const std::size_t got =
                co_await stream.async_read_some(buffer.prepare(std::min<std::size_t>(left, 65536)),
                                                asio::redirect_error(use_awaitable, error));
            buffer.commit(got);
            if (error) co_return;
          }
        }
        Answer answer{.response = TextResponse(413, replies::kRequestTooLarge, true),
                      .result = "body_too_large"};
        co_await Reply(stream, lowest, buffer, answer, remote, method, path, start, *declared);
        co_return;
      }
      parser.body_limit(body_limit);
      if (expects_continue) {
        http::response<http::empty_body> go_on(http::status::continue_, 11);
        co_await http::async_write(stream, go_on, asio::redirect_error(use_awaitable, error));
        if (error) co_return;
      }
      // The body gets the head's deadline again plus the time a slow phone needs to send it.
      lowest.expires_at(start + kRequestDeadline + TransferTime(declared.value_or(body_limit)));
      co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
      if (error) {
        if (error == http::error::body_limit) {
          Answer answer{.response = TextResponse(413, replies::kRequestTooLarge, true),
                        .result = "body_too_large"};
          co_await Reply(stream, lowest, buffer, answer, remote, method, path, start, body_limit);
        } else if (error != beast::error::timeout && error != asio::error::eof &&
                   error != http::error::partial_message &&
                   error != asio::error::connection_reset) {
          Answer answer{.response = TextResponse(400, replies::kBadRequest, true)};
          co_await Reply(stream, lowest, buffer, answer, remote, method, path, start, 0);
        }
        co_return;
      }
      Request request = parser.release();
      const bool keep_alive = request.keep_alive() && served + 1 < kMaxRequestsPerConnection;
      const std::size_t bytes_in = request.body().size();
      Answer answer;
      if (!path_ok) {
        answer.response = TextResponse(400, replies::kBadRequest, true);
        answer.result = "bad_path";
      } else {
        const std::string_view query = question == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(target).substr(question + 1);
        answer = co_await Dispatch(request, path, query);
      }
      if (!keep_alive || stopping_) answer.close = true;
      const bool closed =
          !co_await Reply(stream, lowest, buffer, answer, remote, method, path, start, bytes_in);
      if (closed) co_return;
    }
  }

  // Writes the answer and logs it. When the connection is to close, says so, then reads and
  // drops what the client still sends (up to a bound), so that it reads the reply instead of a
  // reset. False when the connection is done.
  template <typename Stream>
  awaitable<bool> Reply(Stream& stream, beast::tcp_stream& lowest, beast::flat_buffer& buffer,
                        Answer& answer, const std::string& remote, std::string_view method,
                        std::string_view path, Clock::time_point start, std::size_t bytes_in) {
    Response& response = answer.response;
    if (answer.close) {
      response.erase(http::field::keep_alive);
      response.set(http::field::connection, "close");
    }
    const std::size_t bytes_out = response.body().size();
    lowest.expires_after(kRequestDeadline + TransferTime(bytes_out));
    boost::system::error_code error;
    http::serializer<false, http::string_body> serializer(response);
    if (method == "HEAD") serializer.split(true);
    if (method == "HEAD") {
      co_await http::async_write_header(stream, serializer,
                                        asio::redirect_error(use_awaitable, error));
    } else {
      co_await http::async_write(stream, serializer, asio::redirect_error(use_awaitable, error));
    }
    if (log_) {
      AccessEntry entry;
      entry.unix_ms = UnixMillis();
      entry.remote = remote;
      entry.method = method;
      entry.path = path;
      entry.status = static_cast<int>(response.result_int());
      entry.result = answer.result;
      entry.user = answer.user;
      entry.device_tag = answer.device_tag;
      entry.bytes_in = bytes_in;
      entry.bytes_out = bytes_out;
      entry.micros =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      log_->Write(FormatAccessEntry(entry));
    }
    if (error) co_return false;
    if (!answer.close) co_return true;
    lowest.socket().shutdown(tcp::socket::shutdown_send, error);
    lowest.expires_after(2s + TransferTime(kMaxDrain));
    std::size_t drained = 0;
    while (!error && drained < kMaxDrain) {
      buffer.consume(buffer.size());
      drained += co_await lowest.async_read_some(buffer.prepare(16384),
                                                 asio::redirect_error(use_awaitable, error));
    }
    co_return false;
  }

  // Runs Handle and resumes the caller on its own executor with the answer. The login and the
  // use run right here on the loop when the storage finishes them without blocking (a read, or
  // a write queued for its batch): a hop to a pool thread and back costs two thread wake-ups,
  // more than the call itself. Files, uploads, downloads and a blocking storage go to the pool.
  // A script's reply becomes its response on the connection's own thread: the storage's one
  // finishing thread, which answers a whole commit in turn, only hands it over.
  awaitable<Answer> Dispatch(const Request& request, const std::string& path,
                             std::string_view query) {
    const bool on_loop = storage_non_blocking_ && !web_root_ &&
                         request.method() == http::verb::get &&
                         (path == script_paths_[0] || path == script_paths_[1]);
    return asio::async_initiate<decltype(use_awaitable), void(Answer)>(
        [this, on_loop, &request, &path, query](auto handler) {
          using Handler = decltype(handler);
          // Shared so that the completion is copyable (it passes through std::function).
          auto shared = std::make_shared<Handler>(std::move(handler));
          Inbox& inbox = InboxOf(asio::get_associated_executor(*shared));
          auto resume = [shared, &inbox](Answer answer) {
            inbox.Push([shared, answer = std::move(answer)]() mutable {
              std::move (*shared)(std::move(answer));
            });
          };
          auto reply_done = [this, shared, &inbox](ScriptReply reply) {
            inbox.Push([this, shared, reply = std::move(reply)]() mutable {
              std::move (*shared)(ScriptAnswer(std::move(reply), {}));
            });
          };
          if (on_loop) {
            Handle(request, path, query, std::move(resume), std::move(reply_done));
          } else {
            asio::post(pool_, [this, &request, &path, query, resume = std::move(resume),
                               reply_done = std::move(reply_done)]() mutable {
              Handle(request, path, query, std::move(resume), std::move(reply_done));
            });
          }
        },
        use_awaitable);
  }

  // Work handed to one I/O thread from others (the storage's finishing thread, the pool). The
  // first item wakes the thread; items that come before it has run ride along, so a commit that
  // answers several of its connections wakes it once, not once for each.
  class Inbox {
   public:
    explicit Inbox(asio::io_context& context) : context_(context) {}
    void Push(std::function<void()> work) {
      bool wake = false;
      {
        std::lock_guard lock(mutex_);
        wake = waiting_.empty();
        waiting_.push_back(std::move(work));
      }
      if (wake) asio::post(context_, [this] { Run(); });
    }
    asio::io_context& context() const { return context_; }

   private:
    void Run() {
      std::vector<std::function<void()>> taken;
      {
        std::lock_guard lock(mutex_);
        taken.swap(waiting_);
      }
      for (auto& work : taken) work();
    }
    asio::io_context& context_;
    std::mutex mutex_;
    std::vector<std::function<void()>> waiting_;
  };

  template <typename Executor>
  Inbox& InboxOf(const Executor& executor) {
    const auto& context = asio::query(executor, asio::execution::context);
    for (auto& inbox : inboxes_) {
      if (&inbox->context() == &context) return *inbox;
    }
    throw std::logic_error("a connection on an unknown I/O context");
  }

  // Routes one request to a file of the web root or to a script; `done` gets the answer, at
  // once or from a storage thread.
  void Handle(const Request& request, const std::string& path, std::string_view query,
              const std::function<void(Answer)>& done,
              const std::function<void(ScriptReply)>& reply_done) {
    Answer answer;
    try {
      const http::verb method = request.method();
      const bool get_or_head = method == http::verb::get || method == http::verb::head;
      // A file of the web root shadows a script of the same path.
      if (web_root_ && get_or_head) {
        const auto accept = request[http::field::accept_encoding];
        StaticReply file = web_root_->Read(path, std::string_view(accept.data(), accept.size()),
                                           method == http::verb::head);
        if (file.status == 200) {
          answer.response = File(std::move(file));
          return done(std::move(answer));
        }
      }
      const auto script = std::find(script_paths_.begin(), script_paths_.end(), path);
      const bool is_upload = script == script_paths_.end() - 1;
      if (script == script_paths_.end() || is_upload != (method == http::verb::post) ||
          !(get_or_head || is_upload)) {
        answer.response = TextResponse(404, replies::kNotFound, false);
        return done(std::move(answer));
      }
      // The scripts change state (a login registers a name, a use spends a count), so HEAD is
      // refused instead of acting without a reply.
      if (method == http::verb::head) {
        answer.response = TextResponse(405, replies::kNotFound, false);
        answer.response.set(http::field::allow, "GET");
        answer.result = "method_not_allowed";
        return done(std::move(answer));
      }
      const auto index = script - script_paths_.begin();
      if (is_upload || index == 2 || index == 3) {
        ScriptReply reply;
        if (is_upload) {
          reply = Upload(request, answer);
        } else {
          const ScriptQuery fields = ParseScriptQuery(query);
          reply = index == 2 ? service_.Download(fields.username, fields.device_id)
                             : service_.Versions(fields.username, fields.device_id, fields.version,
                                                 fields.version_given);
        }
        return done(ScriptAnswer(std::move(reply), std::move(answer)));
      }
      const ScriptQuery fields = ParseScriptQuery(query);
      if (index == 0) {
        service_.Login(fields.username, fields.device_id, reply_done);
      } else {
        service_.UseAd(fields.username, fields.device_id, reply_done);
      }
    } catch (const std::exception&) {
      answer.response =
          ScriptResponse({.status = 500, .body = std::string(replies::kServerBusy)}, false);
      answer.result = "exception";
      done(std::move(answer));
    }
  }

  // The answer for a script's reply; `answer.close` is already set when the request was refused.
  Answer ScriptAnswer(ScriptReply reply, Answer answer) const {
    answer.response = ScriptResponse(reply, answer.close);
    answer.result = reply.result;
    answer.user = std::move(reply.user);
    answer.device_tag = std::move(reply.device_tag);
    return answer;
  }

  ScriptReply Upload(const Request& request, Answer& answer) {
    const auto type = request[http::field::content_type];
    UploadForm form;
    if (type.starts_with("multipart/form-data") ||
        !ParseUploadForm(std::string_view(request.body().data(), request.body().size()), form)) {
      answer.close = true;
      return {.status = 400, .body = std::string(replies::kBadRequest), .result = "not_a_form"};
    }
    return service_.Upload(form.user, form.device_id, form.save_text);
  }

  Response ScriptResponse(const ScriptReply& reply, bool close) const {
    Response response(static_cast<http::status>(reply.status), 11);
    if (!options_.allow_origin.empty()) {
      response.set(http::field::access_control_allow_origin, options_.allow_origin);
    }
    response.set(http::field::cache_control, "no-store");
    response.body() = reply.body;
    Finish(response, kTextType, close, response.body().size());
    return response;
  }

  static Response File(StaticReply file) {
    Response response(http::status::ok, 11);
    response.set(http::field::cache_control, View(file.cache_control));
    if (!file.content_encoding.empty()) {
      response.set(http::field::content_encoding, View(file.content_encoding));
    }
    response.body() = std::move(file.body);
    Finish(response, file.content_type, false, file.size);
    if (file.vary) response.set(http::field::vary, "Accept-Encoding");
    response.set("X-Content-Type-Options", "nosniff");
    return response;
  }

  const ServeOptions& options_;
  Service& service_;
  AccessLog* log_;
  ConnectionLimits limits_;
  std::optional<WebRoot> web_root_;
  std::optional<ssl::context> tls_;
  std::vector<std::string> script_paths_;  // login, use, download, versions, upload
  asio::thread_pool pool_;
  const bool storage_non_blocking_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> refusing_{0};
  // After limits_: destroying a context ends the coroutines of its connections, which release
  // their places there.
  std::vector<std::unique_ptr<asio::io_context>> contexts_;
  // After contexts_, so gone before them: what waits in an inbox holds connections' coroutines,
  // whose sockets need their context (a posted run left in a stopped context is never called).
  std::vector<std::unique_ptr<Inbox>> inboxes_;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
  std::optional<tcp::acceptor> acceptor_;
  std::vector<std::thread> threads_;
};

}  // namespace

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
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
  std::unique_ptr<Frontend> frontend;
  try {
    frontend = std::make_unique<Frontend>(options, service, storage->NonBlocking(), log.get());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idleship-server: %s\n", error.what());
    return 1;
  }
  const int port = frontend->Bind();
  if (port <= 0) {
    std::fprintf(stderr, "idleship-server: cannot listen on %s:%d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  std::printf("idleship-server listening on %s://%s:%d%s (%s)\n",
              options.cert_file.empty() ? "http" : "https", HostForUrl(options.host).c_str(), port,
              options.base_path.c_str(), options.storage.postgres.empty() ? "sqlite" : "postgres");
  std::fflush(stdout);

  const sigset_t stop_signals = StopSignals();
  std::atomic<bool> serving_done{false};
  std::thread waiter([&] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    if (!serving_done) frontend->Stop();
  });
  frontend->Run();
  serving_done = true;
  // Wakes the waiter when serving ended on its own; a signal sent by us is just consumed.
  // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread): the waiter sits in sigwait for it
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  frontend.reset();
  return 0;
}

}  // namespace idleship::server
