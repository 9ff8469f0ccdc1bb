#pragma once

#include <map>
#include <string>
#include <vector>

// A fresh directory under /tmp for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  void CreateFile(const std::string& name, const std::string& content = "");
  void CreateDir(const std::string& name);
  void CreateLink(const std::string& name, const std::string& target);
  void Remove(const std::string& name);

  // Every entry as name -> content (a link as "-> target"), to check that nothing was lost.
  std::map<std::string, std::string> Snapshot() const;
  std::vector<std::string> Contents() const;

 private:
  std::string path_;
};

// A directory mounted read-only over a writable one; empty when this machine does not allow it.
class ReadOnlyMount {
 public:
  explicit ReadOnlyMount(const std::string& source);
  ~ReadOnlyMount();
  bool mounted() const { return mounted_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// A small exFAT file system, as on a camera card or a USB stick, on a loop device and mounted
// through FUSE: names that differ only in letter case are one name there. Where this machine
// refuses any step, mounted() is false and why() says which.
class ExfatCard {
 public:
  ExfatCard();
  ~ExfatCard();
  ExfatCard(const ExfatCard&) = delete;
  ExfatCard& operator=(const ExfatCard&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return mount_point_; }

 private:
  bool Step(const std::string& command, const std::string& what);

  TempDir work_;
  std::string loop_device_;
  std::string mount_point_;
  bool mounted_ = false;
  std::string why_;
};
