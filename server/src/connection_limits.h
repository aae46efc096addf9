// Bounds on open client connections, in total and per client address. A connection waiting
// between requests (an idle keep-alive phone) costs no thread, but it holds a descriptor and a
// little memory, so when the bound comes near the longest-idle connections are closed first, and
// only a connection with nothing idle left to close is refused.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace idleship::server {

class ConnectionLimits {
 public:
  // When this share of `max_total` is open, each new connection closes the longest-idle one.
  static constexpr std::size_t kNearPercent = 90;

  ConnectionLimits(std::size_t max_total, std::size_t max_per_address);

  class Ticket;
  // Admits a connection from `address`, closing idle ones to make room; null when it must be
  // refused. `close` is called (under no lock of ours, on any thread) to close the connection
  // when it is idle and room is needed; it must be safe to call after the connection ended.
  std::unique_ptr<Ticket> Admit(const std::string& address, std::function<void()> close);

  std::size_t open() const;
  // Closes every idle connection (when the service stops).
  void CloseIdle();

 private:
  struct Entry;
  using IdleList = std::list<Entry*>;
  struct Address {
    std::size_t open = 0;
    IdleList idle;  // longest idle first
  };
  struct Entry {
    std::string address;
    std::function<void()> close;
    bool idle = false;
    bool evicted = false;
    IdleList::iterator in_all;
    IdleList::iterator in_address;
  };

  // Takes the longest-idle entry out of `list` (the global one or an address's); its closer, or
  // an empty one when nothing is idle. Needs mutex_.
  std::function<void()> EvictFront(IdleList& list);
  void Unlink(Entry& entry);  // out of both idle lists; needs mutex_
  void Forget(Entry& entry);  // gives up its place in the counts; needs mutex_
  void SetIdle(Entry& entry, bool idle, bool& evicted);
  void Release(Entry& entry);

  const std::size_t max_total_;
  const std::size_t max_per_address_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  IdleList idle_;
  std::unordered_map<std::string, Address> addresses_;
};

// One admitted connection; releases its place when destroyed.
class ConnectionLimits::Ticket {
 public:
  Ticket(ConnectionLimits& limits, std::unique_ptr<Entry> entry)
      : limits_(limits), entry_(std::move(entry)) {}
  ~Ticket() { limits_.Release(*entry_); }
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;

  // Between requests: may be closed to make room.
  void Idle() {
    bool evicted = false;
    limits_.SetIdle(*entry_, true, evicted);
  }
  // A request is starting; false when the connection was already chosen to be closed.
  bool Busy() {
    bool evicted = false;
    limits_.SetIdle(*entry_, false, evicted);
    return !evicted;
  }

 private:
  ConnectionLimits& limits_;
  std::unique_ptr<Entry> entry_;
};

}  // namespace idleship::server
