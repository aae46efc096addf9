// HTTP for native hosts: each request runs on its own thread, the reply is posted to the main
// thread's queue.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/http_client.h"
#include "platform/task_queue.h"

namespace native {

class NativeHttp : public platform::HttpClient {
 public:
  // base: "http://host:port" that relative URLs ("login.php") are resolved against.
  NativeHttp(platform::TaskQueue& tasks, std::string base)
      : tasks_(tasks), base_(std::move(base)) {}
  ~NativeHttp() override;

  void Get(const std::string& url, const platform::HttpFields& query,
           platform::HttpCallback done) override;
  void PostForm(const std::string& url, const platform::HttpFields& form,
                platform::HttpCallback done) override;

 private:
  void Start(bool post, const std::string& url, const platform::HttpFields& fields,
             platform::HttpCallback done);

  platform::TaskQueue& tasks_;
  std::string base_;
  std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace native
