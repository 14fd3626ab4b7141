// Where the program's own files go when their disk is full. A write that finds no room is kept
// here and tried again until it finds some, so that nothing of it is lost, and the game learns of
// the full disk once, to tell its player where to make room.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qx {

class DiskFullError;

class DiskRoom {
 public:
  // `write` found no room. It is kept under `key`, in the place of an older one of that key, and
  // `Retry` calls it again; it throws as long as there is no room.
  void Lacking(const DiskFullError& error, const std::string& key, std::function<void()> write);
  // A write of `key` has been made after all: an older one that lacked room is not tried again.
  void Found(const std::string& key);
  // Drops the kept write of `key`, whose owner goes.
  void Forget(const std::string& key);
  // Tries every kept write once more, in the order of their keys; those that succeed are dropped.
  void Retry();

  bool isLacking() const { return !_writes.empty(); }
  // The folder that needs room, once for each time that the disk fills: none again until every
  // kept write has been made.
  std::optional<std::string> TakeNews();
  bool hasNews() const { return _news.has_value(); }

 private:
  struct Write {
    std::string folder;
    std::function<void()> write;
  };

  std::map<std::string, Write> _writes;
  std::optional<std::string> _news;
  bool _told = false;
};

}  // namespace qx
