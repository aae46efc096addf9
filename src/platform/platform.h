// Everything the game reaches outside itself, handed in by the host.
#pragma once
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/digest.h"
#include "platform/file_store.h"
#include "platform/http_client.h"
#include "platform/random.h"
#include "platform/rewarded_video.h"
#include "platform/screen.h"
#include "platform/task_queue.h"

namespace platform {

struct Platform {
  Clock& clock;
  FileStore& files;
  Clipboard& clipboard;
  HttpClient& http;
  RewardedVideo& video;
  Device& device;
  Screen& screen;
  Digest& digest;
  DevLog& log;
  Random& random;
  TaskQueue& tasks;  // completions of HTTP and video work, drained once per frame
};

}  // namespace platform
