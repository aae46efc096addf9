// Native services of the terminal host beyond the platform basics: device id, screen, log, random.
#pragma once
#include <cstdio>
#include <random>
#include <string>

#include "native_platform.h"
#include "platform/fakes.h"

namespace native {

// A device identifier kept in the data directory, made once at random.
class FileDevice : public platform::Device {
 public:
  FileDevice(platform::FileStore& files, std::string version)
      : files_(files), version_(std::move(version)) {}
  std::string UniqueId() override;
  std::string AppVersion() override { return version_; }

 private:
  platform::FileStore& files_;
  std::string version_;
  std::string id_;
};

class TerminalScreen : public platform::Screen {
 public:
  bool quit = false;
  void SetKeepAwake(bool) override {}
  void Quit() override { quit = true; }
  void ReloadGameScreen() override {}
};

class StderrLog : public platform::DevLog {
 public:
  bool enabled = false;
  void Write(const std::string& line) override {
    if (enabled) std::fprintf(stderr, "[dev] %s\n", line.c_str());
  }
};

class SystemRandom : public platform::Random {
 public:
  float Range(float lo, float hi) override {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
  }

 private:
  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace native
