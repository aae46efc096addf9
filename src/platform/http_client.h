// Text requests to the game's web service; completions arrive on the main thread.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
  bool ok = false;    // a reply arrived with a 2xx status
  int status = 0;     // HTTP status, 0 when no reply arrived
  std::string body;   // the reply text
  std::string error;  // transport error, empty when a reply arrived
};

using HttpCallback = std::function<void(const HttpReply&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // GET url?query (the fields are URL-encoded by the client).
  virtual void Get(const std::string& url, const HttpFields& query, HttpCallback done) = 0;
  // POST with an application/x-www-form-urlencoded body.
  virtual void PostForm(const std::string& url, const HttpFields& form, HttpCallback done) = 0;
};

// application/x-www-form-urlencoded encoding of one value.
std::string UrlEncode(const std::string& value);
// "a=1&b=2" from fields.
std::string FormEncode(const HttpFields& fields);
// url with the fields appended as its query ("?" or, when it has one already, "&").
std::string WithQuery(const std::string& url, const HttpFields& query);

}  // namespace platform
