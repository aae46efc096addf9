/*
 * Sends GET and form POST requests through httplib, each on its own detached thread. Get and
 * PostForm share Start, which completes the address, runs the request and posts the reply to
 * tasks_ as a task that calls the callback. A count of running requests lets the destructor wait
 * for them, for about 2 seconds at most.
 */
#include "native_http.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace native {
namespace {

// Splits "http://host:port/path/x.php" into the origin and the path.
void SplitUrl(const std::string& url, std::string& origin, std::string& path) {
  const size_t scheme = url.find("://");
  const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  origin = slash == std::string::npos ? url : url.substr(0, slash);
  path = slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace

NativeHttp::~NativeHttp() {
  // Wait briefly for running requests: their replies would land in a queue that is gone.
  for (int i = 0; i < 200 && *inFlight_ > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void NativeHttp::Get(const std::string& url, const platform::HttpFields& query,
                     platform::HttpCallback done) {
  Start(false, url, query, std::move(done));
}

void NativeHttp::PostForm(const std::string& url, const platform::HttpFields& form,
                          platform::HttpCallback done) {
  Start(true, url, form, std::move(done));
}

void NativeHttp::Start(bool post, const std::string& url, const platform::HttpFields& fields,
                       platform::HttpCallback done) {
  const std::string full = url.find("://") == std::string::npos ? base_ + "/" + url : url;
  std::string origin, path;
  // GET fields join the address before the split and so end up in path; POST fields travel in the
  // body.
  SplitUrl(post ? full : platform::WithQuery(full, fields), origin, path);
  const std::string body = post ? platform::FormEncode(fields) : std::string();
  ++*inFlight_;
  std::thread([this, post, origin, path, body, done = std::move(done),
               inFlight = inFlight_]() mutable {
    platform::HttpReply reply;
    httplib::Client client(origin);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Result r =
        post ? client.Post(path, body, "application/x-www-form-urlencoded") : client.Get(path);
    if (r) {
      // A 404 still fills status and body with ok false; error is set only when no response came.
      reply.status = r->status;
      reply.ok = r->status >= 200 && r->status < 300;
      reply.body = r->body;
    } else {
      reply.error = httplib::to_string(r.error());
    }
    tasks_.Post([done = std::move(done), reply] {
      if (done) done(reply);
    });
    // Lowered after the post, so a count of zero means no thread still needs tasks_.
    --*inFlight;
  }).detach();
}

}  // namespace native
