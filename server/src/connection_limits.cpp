/*
 * Counts open connections in total and per address, and makes room by closing idle ones. Admit
 * evicts if needed and hands out a Ticket, whose Idle and Busy calls move its entry in and out of
 * two idle lists, and whose destruction gives the place back. Both lists and both counts change
 * together under mutex_, while closers are collected and run after it is released.
 */
#include "connection_limits.h"

#include <vector>

namespace idleship::server {

ConnectionLimits::ConnectionLimits(std::size_t max_total, std::size_t max_per_address)
    : max_total_(max_total), max_per_address_(max_per_address) {}

std::size_t ConnectionLimits::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

void ConnectionLimits::CloseIdle() {
  std::vector<std::function<void()>> closers;
  {
    std::lock_guard lock(mutex_);
    while (auto closer = EvictFront(idle_)) closers.push_back(std::move(closer));
  }
  for (auto& closer : closers) closer();
}

void ConnectionLimits::Unlink(Entry& entry) {
  if (!entry.idle) return;
  // The stored iterators make both removals constant time; they are valid only while idle is true.
  idle_.erase(entry.in_all);
  addresses_[entry.address].idle.erase(entry.in_address);
  entry.idle = false;
}

std::function<void()> ConnectionLimits::EvictFront(IdleList& list) {
  if (list.empty()) return {};
  Entry& entry = *list.front();
  Unlink(entry);
  // Its place is free at once: it closes within moments, and the room is for the connection
  // that asked for it.
  entry.evicted = true;
  // Must follow Unlink: this may erase the address record, and with it the list that was passed
  // in.
  Forget(entry);
  return entry.close;
}

std::unique_ptr<ConnectionLimits::Ticket> ConnectionLimits::Admit(const std::string& address,
                                                                  std::function<void()> close) {
  // Closers run after the lock is let go: they post to other threads.
  std::vector<std::function<void()>> closers;
  std::unique_ptr<Ticket> ticket;
  {
    std::lock_guard lock(mutex_);
    if (auto own = addresses_.find(address);
        own != addresses_.end() && own->second.open >= max_per_address_) {
      if (auto closer = EvictFront(own->second.idle)) closers.push_back(std::move(closer));
    }
    // With a max_total of 1000 this starts at 900 open. An eviction just above has already lowered
    // open_, so it may no longer apply.
    if (open_ * 100 >= max_total_ * kNearPercent) {
      if (auto closer = EvictFront(idle_)) closers.push_back(std::move(closer));
    }
    // Looked up after the evictions, which may have removed the address's record.
    Address& from = addresses_[address];
    const bool room = open_ < max_total_ && from.open < max_per_address_;
    if (room) {
      auto entry = std::make_unique<Entry>();
      entry->address = address;
      entry->close = std::move(close);
      ++open_;
      ++from.open;
      ticket = std::make_unique<Ticket>(*this, std::move(entry));
    } else if (from.open == 0) {
      // The lookup above may have created this record; a refused address should not leave an empty
      // one behind.
      addresses_.erase(address);
    }
  }
  for (auto& closer : closers) closer();
  return ticket;
}

void ConnectionLimits::SetIdle(Entry& entry, bool idle, bool& evicted) {
  std::lock_guard lock(mutex_);
  evicted = entry.evicted;
  // An evicted entry has no place in the counts and must not rejoin the lists. Repeating the
  // current state keeps its position in the queue.
  if (entry.evicted || entry.idle == idle) return;
  if (idle) {
    entry.in_all = idle_.insert(idle_.end(), &entry);
    IdleList& own = addresses_[entry.address].idle;
    entry.in_address = own.insert(own.end(), &entry);
    entry.idle = true;
  } else {
    Unlink(entry);
  }
}

void ConnectionLimits::Forget(Entry& entry) {
  --open_;
  auto found = addresses_.find(entry.address);
  if (found != addresses_.end() && --found->second.open == 0) addresses_.erase(found);
}

void ConnectionLimits::Release(Entry& entry) {
  std::lock_guard lock(mutex_);
  Unlink(entry);
  // Eviction already gave the place up; doing it twice would make the counts too low.
  if (!entry.evicted) Forget(entry);
}

}  // namespace idleship::server
