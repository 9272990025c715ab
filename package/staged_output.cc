#include "package/staged_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "package/output_directory.h"

namespace vrz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingPrefix = ".vrz-staging-";
// A staging directory takes this name once its package is complete, just
// before its files are moved into place: from then on the package is the
// output directory's new one, even if the run dies half-way through the move.
constexpr const char* kPublishingPrefix = ".vrz-publishing-";
// Never one of mkdtemp's six-character names, so never a stale directory.
constexpr const char* kUnusableSuffix = "none";

// An exclusive lock on a directory for as long as the object lives; a file
// system without locks simply gives none.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

// The names in dir, in a fixed order whatever the directory's own; none when
// it cannot be read.
std::set<std::string> entry_names(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    names.insert(it->path().filename().string());
  }
  return names;
}

// Moves every file of a complete staging directory into the output
// directory; the names it cannot move are returned, in order.
std::vector<std::string> move_into_place(const std::string& from_dir, const std::string& to_dir) {
  std::vector<std::string> not_moved;
  for (const std::string& name : entry_names(from_dir)) {
    const std::string from = from_dir + "/" + name;
    const std::string to = to_dir + "/" + name;
    if (std::rename(from.c_str(), to.c_str()) != 0) not_moved.push_back(name);
  }
  return not_moved;
}

// Flushes a file or directory to the device. False when it cannot be opened
// or the device reports a failure.
bool flush_to_device(const std::string& path, bool directory) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  return ::close(fd) == 0 && flushed;
}

// The directory that holds dir ("out/" and "out" alike), "." for a bare name.
std::string parent_directory(const std::string& dir) {
  fs::path path(dir);
  if (!path.has_filename()) path = path.parent_path();
  const fs::path parent = path.parent_path();
  return parent.empty() ? "." : parent.string();
}

// A staging directory whose lock nobody holds belongs to a run that was
// killed before it could clean up. Its files are dropped, unless that run
// had begun to move them into place: the move is then finished, so that the
// output directory never keeps a mix of two packages.
void clear_stale_staging(const std::string& output_dir) {
  for (const std::string& name : entry_names(output_dir)) {
    const bool publishing = name.rfind(kPublishingPrefix, 0) == 0;
    if (!publishing && name.rfind(kStagingPrefix, 0) != 0) continue;
    const std::string path = output_dir + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (publishing) move_into_place(path, output_dir);
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
    ::close(fd);
  }
}

}  // namespace

StagedOutput::StagedOutput(const std::string& output_dir) {
  created_output_dir_ = make_output_directory(output_dir, output_dir + "/");
  // Held while the stale directories are cleared and the new one is locked,
  // so that a run starting at the same moment never takes ours for stale.
  DirectoryLock output_lock(output_dir);
  clear_stale_staging(output_dir);
  std::string pattern = output_dir + "/" + kStagingPrefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    // The output path exists but takes no files (a plain file, a directory
    // without write access). That is no error of its own: the first writer
    // into it fails, as it would writing there directly.
    location_ = {output_dir + "/" + kStagingPrefix + kUnusableSuffix, output_dir};
    return;
  }
  staging_made_ = true;
  location_ = {name.data(), output_dir};
  lock_fd_ = ::open(name.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ >= 0) ::flock(lock_fd_, LOCK_EX | LOCK_NB);
}

StagedOutput::~StagedOutput() {
  std::error_code ignored;
  if (staging_made_) fs::remove_all(location_.write_dir, ignored);
  if (lock_fd_ >= 0) ::close(lock_fd_);
  // A failed run leaves no trace, not even the directory it made for itself.
  if (created_output_dir_ && !published_) ::rmdir(location_.shown_dir.c_str());
}

void StagedOutput::publish() {
  const std::set<std::string> names = entry_names(location_.write_dir);
  // Success means the package is on the card: each file reaches the device
  // before it replaces the earlier package's file.
  for (const std::string& name : names) {
    if (!flush_to_device(location_.write_path(name), false)) report_unwritable(location_.shown_path(name));
  }
  // A directory in the way is the one thing that stops a rename within the
  // output directory; it is found before any file of the earlier package is
  // replaced.
  for (const std::string& name : names) {
    std::error_code ec;
    if (fs::is_directory(location_.shown_path(name), ec)) {
      report_unwritable(location_.shown_path(name));
    }
  }
  // The directory keeps its lock under the new name, which no other
  // directory may hold already. Should the renaming fail, the files are
  // moved all the same, only without that safeguard.
  if (staging_made_) {
    const std::string publishing = location_.shown_dir + "/" + kPublishingPrefix +
                                   location_.write_dir.substr(location_.write_dir.size() - 6);
    if (::renameat2(AT_FDCWD, location_.write_dir.c_str(), AT_FDCWD, publishing.c_str(),
                    RENAME_NOREPLACE) == 0) {
      location_.write_dir = publishing;
    }
  }
  const std::vector<std::string> not_moved =
      move_into_place(location_.write_dir, location_.shown_dir);
  if (!not_moved.empty()) report_unwritable(location_.shown_path(not_moved.front()));
  published_ = true;
  std::error_code ignored;
  if (staging_made_) fs::remove_all(location_.write_dir, ignored);
  // The moves themselves, and a directory this run made, are on the device
  // only once the directories that hold them are.
  if (!flush_to_device(location_.shown_dir, true)) report_unwritable(location_.shown_dir);
  if (created_output_dir_) {
    const std::string parent = parent_directory(location_.shown_dir);
    if (!flush_to_device(parent, true)) report_unwritable(parent);
  }
}

}  // namespace vrz
