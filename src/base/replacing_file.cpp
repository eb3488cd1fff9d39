#include "base/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "base/temporary_cleanup.h"
#include "base/thread_pool.h"

namespace zet::base {

namespace {

std::string FolderOf(const std::string& fileName) {
  std::size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : fileName.substr(0, slash);
}

std::string BaseNameOf(const std::string& fileName) {
  std::size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// The name with every final symbolic link followed, so that the link's target is replaced.
std::string FollowLinks(const std::string& fileName) {
  std::string current = fileName;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char target[PATH_MAX];
    ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n < 0) ThrowIoError(fileName);
    if (n == static_cast<ssize_t>(sizeof target)) {
      errno = ENAMETOOLONG;
      ThrowIoError(fileName);
    }
    std::string next(target, static_cast<std::size_t>(n));
    current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  errno = ELOOP;
  ThrowIoError(fileName);
}

// Read without changing it where the system tells it: setting it back and forth would race
// with threads creating files meanwhile.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      unsigned value = 0;
      bool found = false;
      while (!found && std::fgets(line, sizeof line, status))
        found = std::sscanf(line, "Umask: %o", &value) == 1;
      std::fclose(status);
      if (found) return static_cast<mode_t>(value);
    }
    const mode_t current = ::umask(0);
    ::umask(current);
    return current;
  }();
  return mask;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr std::string_view TemporaryInfix = ".zet-";

// A temporary of an ended process: a live writer holds a lock on its temporary, so only a file
// nobody holds is removed.
void RemoveUnheld(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    ::unlink(path.c_str());
  ::close(fd);
}

// Calls found(name) for every entry of the folder.
template <typename Found>
void ListFolder(const std::string& folder, Found found) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) found(std::string_view(entry->d_name));
  ::closedir(dir);
}

void RemoveLeftovers(const std::string& targetName) {
  const std::string folder = FolderOf(targetName);
  const std::string base = BaseNameOf(targetName);
  ListFolder(folder, [&](std::string_view name) {
    if (IsTemporaryNameOf(name, base)) RemoveUnheld(folder + "/" + std::string(name));
  });
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the files themselves are synced already
  ::close(fd);
}

}  // namespace

bool IsTemporaryNameOf(std::string_view name, std::string_view targetName) {
  const std::size_t prefix = targetName.size() + TemporaryInfix.size();
  if (name.size() != prefix + 6 && name.size() != prefix + 7) return false;
  if (name.substr(0, targetName.size()) != targetName ||
      name.substr(targetName.size(), TemporaryInfix.size()) != TemporaryInfix)
    return false;
  for (std::size_t i = prefix; i < prefix + 6; ++i)
    if (!IsNameCharacter(name[i])) return false;
  return name.size() == prefix + 6 || name.back() == '~';
}

namespace {

// The target a temporary's name was made for, or empty when it is not such a name.
std::string_view TargetOfTemporary(std::string_view name) {
  for (std::size_t suffix : {TemporaryInfix.size() + 6, TemporaryInfix.size() + 7})
    if (name.size() > suffix && IsTemporaryNameOf(name, name.substr(0, name.size() - suffix)))
      return name.substr(0, name.size() - suffix);
  return {};
}

}  // namespace

ReplacingFile::ReplacingFile(std::string fileName) : ReplacingFile(std::move(fileName), nullptr) {}

ReplacingFile::ReplacingFile(std::string fileName, ReplacementBatch* batch)
    : fileName_(std::move(fileName)) {
  targetName_ = FollowLinks(fileName_);
  struct stat old {};
  mode_t mode = 0;
  if (::stat(targetName_.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      ThrowIoError(fileName_);
    }
    if (!S_ISREG(old.st_mode)) throw IoError(fileName_, "not a regular file; it is not replaced");
    // Renaming needs only the folder's permission; the file's own says whether the user may
    // change it.
    if (::faccessat(AT_FDCWD, targetName_.c_str(), W_OK, AT_EACCESS) != 0) ThrowIoError(fileName_);
    hadOld_ = true;
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    ThrowIoError(fileName_);
  } else {
    mode = 0666 & ~ProcessUmask();
  }
  if (batch)
    batch->RemoveLeftoversOf(targetName_);
  else
    RemoveLeftovers(targetName_);
  tempName_ = targetName_ + std::string(TemporaryInfix) + "XXXXXX";
  fd_ = ::mkstemp(tempName_.data());
  if (fd_ < 0) ThrowIoError(fileName_);
  registration_ = RegisterTemporary(tempName_.c_str());
  ::flock(fd_, LOCK_EX | LOCK_NB);
  ::fchmod(fd_, mode);
  // Keep the group (and the owner, where allowed) of the file being replaced.
  if (hadOld_ && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0)
      ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fileName_(std::move(other.fileName_)),
      targetName_(std::move(other.targetName_)),
      tempName_(other.tempName_),
      keptName_(std::exchange(other.keptName_, std::string())),
      fd_(std::exchange(other.fd_, -1)),
      registration_(std::exchange(other.registration_, -1)),
      hadOld_(other.hadOld_),
      finished_(other.finished_),
      published_(other.published_),
      written_(other.written_),
      synced_(other.synced_),
      pending_(std::move(other.pending_)) {
  // The signal handler may read the slot at any moment: it names the copy before the original
  // goes.
  RetargetTemporary(registration_, tempName_.c_str());
  other.tempName_.clear();
}

ReplacingFile::~ReplacingFile() {
  if (!published_ && !tempName_.empty()) ::unlink(tempName_.c_str());
  UnregisterTemporary(registration_);
  if (fd_ >= 0) ::close(fd_);
  if (!keptName_.empty()) ::unlink(keptName_.c_str());
}

void ReplacingFile::Write(std::string_view text) {
  constexpr std::size_t Buffered = 1u << 20;
  if (finished_) throw IoError(fileName_, "written after it was finished");
  if (pending_.size() + text.size() < Buffered) {
    pending_.append(text);
    return;
  }
  Flush();
  // A big piece goes out as it is rather than through the buffer.
  if (text.size() >= Buffered / 2)
    WriteAll(text);
  else
    pending_.append(text);
}

void ReplacingFile::WriteAll(std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIoError(fileName_);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  written_ += static_cast<long long>(text.size());
#ifdef __linux__
  // Start the disk writes while the rest is still being made, so that the sync before the
  // rename finds little left to do.
  constexpr long long Kick = 8 << 20;
  if (written_ - synced_ >= Kick) {
    ::sync_file_range(fd_, synced_, written_ - synced_, SYNC_FILE_RANGE_WRITE);
    synced_ = written_;
  }
#endif
}

void ReplacingFile::Flush() {
  WriteAll(pending_);
  pending_.clear();
}

void ReplacingFile::Commit() {
  CommitAll({this});
}

void ReplacingFile::Finish() {
  if (finished_) return;
  Flush();
  std::string().swap(pending_);
  while (::fsync(fd_) != 0)
    if (errno != EINTR) ThrowIoError(fileName_);
  finished_ = true;
}

void ReplacingFile::Publish() {
  if (hadOld_) {
    // A second name for the old file lets a failed set put it back.
    keptName_ = tempName_ + "~";
    if (::link(targetName_.c_str(), keptName_.c_str()) != 0) {
      ::unlink(keptName_.c_str());
      if (::link(targetName_.c_str(), keptName_.c_str()) != 0) keptName_.clear();
    }
  }
  if (::rename(tempName_.c_str(), targetName_.c_str()) != 0) {
    const int saved = errno;
    if (!keptName_.empty()) ::unlink(keptName_.c_str());
    keptName_.clear();
    errno = saved;
    ThrowIoError(fileName_);
  }
  published_ = true;
  UnregisterTemporary(registration_);
}

void ReplacingFile::Restore() {
  if (!published_) return;
  if (!keptName_.empty()) {
    if (::rename(keptName_.c_str(), targetName_.c_str()) == 0) keptName_.clear();
  } else if (!hadOld_) {
    ::unlink(targetName_.c_str());
  }
  published_ = false;
}

void ReplacingFile::Release() {
  if (!keptName_.empty()) ::unlink(keptName_.c_str());
  keptName_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

void RefuseTwice(const std::vector<ReplacingFile*>& files) {
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (files[i]->TargetName() == files[j]->TargetName())
        throw IoError(files[i]->FileName(), "written twice in one save");
}

void AddFolder(std::vector<std::string>& folders, const std::string& targetName) {
  std::string folder = FolderOf(targetName);
  if (std::find(folders.begin(), folders.end(), folder) == folders.end())
    folders.push_back(std::move(folder));
}

}  // namespace

namespace {

// Called after each rename of a set, inside the commit; empty but in tests.
std::function<void(int renamed)>& CommitStep() {
  static std::function<void(int)> step;
  return step;
}

// An exclusive lock on every folder of a set while its files are renamed, so that two writers
// of the same files, in this process or another, leave one writer's whole set. The folders are
// locked in name order, so that two sets never wait for each other.
class FolderLocks {
 public:
  explicit FolderLocks(const std::vector<ReplacingFile*>& files) {
    std::vector<std::string> folders;
    for (const ReplacingFile* file : files) AddFolder(folders, file->TargetName());
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) {
      // Best effort: a folder that cannot be opened or locked is committed without.
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) continue;
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      fds_.push_back(fd);
    }
  }
  ~FolderLocks() {
    for (int fd : fds_) ::close(fd);
  }
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;

 private:
  std::vector<int> fds_;
};

}  // namespace

void SetCommitStepForTesting(std::function<void(int renamed)> step) {
  CommitStep() = std::move(step);
}

void ReplacingFile::PublishSet(const std::vector<ReplacingFile*>& files,
                               std::vector<std::string>& folders) {
  // A signal between two renames would leave the set half replaced and the kept old files
  // beside it: it waits until the set is whole or put back.
  const SignalHold signals;
  const FolderLocks locks(files);
  std::size_t published = 0;
  try {
    while (published < files.size()) {
      files[published]->Publish();
      ++published;
      if (CommitStep()) CommitStep()(static_cast<int>(published));
    }
  } catch (...) {
    for (std::size_t i = published; i-- > 0;) files[i]->Restore();
    throw;
  }
  for (ReplacingFile* file : files) {
    file->Release();
    AddFolder(folders, file->targetName_);
  }
}

void CommitAll(std::vector<ReplacingFile*> files) {
  RefuseTwice(files);
  for (ReplacingFile* file : files) file->Finish();
  std::vector<std::string> folders;
  ReplacingFile::PublishSet(files, folders);
  for (const std::string& folder : folders) SyncFolder(folder);
}

ReplacementBatch::ReplacementBatch(Committed committed, int groupSize)
    : committed_(std::move(committed)),
      groupSize_(static_cast<std::size_t>(std::max(1, groupSize))) {}

ReplacementBatch::~ReplacementBatch() = default;

void ReplacementBatch::RemoveLeftoversOf(const std::string& targetName) {
  const std::string folder = FolderOf(targetName);
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto listed = leftovers_.find(folder);
    if (listed == leftovers_.end()) {
      listed = leftovers_.emplace(folder, std::map<std::string, std::vector<std::string>>()).first;
      ListFolder(folder, [&](std::string_view name) {
        const std::string_view target = TargetOfTemporary(name);
        if (!target.empty()) listed->second[std::string(target)].emplace_back(name);
      });
    }
    const auto found = listed->second.find(BaseNameOf(targetName));
    if (found == listed->second.end()) return;
    names = std::move(found->second);
    listed->second.erase(found);
  }
  for (const std::string& name : names) RemoveUnheld(folder + "/" + name);
}

void ReplacementBatch::Add(std::vector<ReplacingFile*> files) {
  RefuseTwice(files);
  // The writing on the thread that made the file; only the syncs wait for the group.
  for (ReplacingFile* file : files) {
    file->Flush();
    std::string().swap(file->pending_);
  }
  Set set;
  set.reserve(files.size());
  for (ReplacingFile* file : files)
    set.push_back(std::unique_ptr<ReplacingFile>(new ReplacingFile(std::move(*file))));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.push_back(std::move(set));
    if (ready_.size() < groupSize_) return;
  }
  CommitReady(false);
}

void ReplacementBatch::Commit() {
  CommitReady(true);
}

void ReplacementBatch::CommitReady(bool all) {
  std::unique_lock<std::mutex> committing(commitMutex_, std::defer_lock);
  // A full group found while another is being committed waits for that committer's next look.
  if (all)
    committing.lock();
  else if (!committing.try_lock())
    return;
  for (;;) {
    std::vector<Set> group;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ready_.empty() || (!all && ready_.size() < groupSize_)) return;
      group.swap(ready_);
    }
    CommitGroup(group);
  }
}

void ReplacementBatch::CommitGroup(std::vector<Set>& group) {
  // Syncs that wait on the disk together let it write them in one go: several threads, each
  // waiting on one file at a time.
  constexpr int SyncThreads = 32;
  std::vector<ReplacingFile*> files;
  std::vector<std::size_t> setOf;
  for (std::size_t s = 0; s < group.size(); ++s)
    for (const auto& file : group[s]) {
      files.push_back(file.get());
      setOf.push_back(s);
    }
  std::vector<std::optional<IoError>> errors(group.size());
  std::mutex errorMutex;
  ParallelFor(static_cast<int>(files.size()), SyncThreads, [&](int i) {
    try {
      files[i]->Finish();
    } catch (const IoError& error) {
      std::lock_guard<std::mutex> lock(errorMutex);
      if (!errors[setOf[i]]) errors[setOf[i]] = error;
    }
  });
  std::vector<std::string> folders;
  for (std::size_t s = 0; s < group.size(); ++s) {
    if (errors[s]) continue;
    std::vector<ReplacingFile*> set;
    for (const auto& file : group[s]) set.push_back(file.get());
    try {
      ReplacingFile::PublishSet(set, folders);
    } catch (const IoError& error) {
      errors[s] = error;
    }
  }
  for (const std::string& folder : folders) SyncFolder(folder);
  for (std::size_t s = 0; s < group.size(); ++s) {
    std::vector<std::string> names;
    for (const auto& file : group[s]) names.push_back(file->fileName_);
    // A failed set's temporaries go before it is told.
    if (errors[s]) group[s].clear();
    committed_(names, errors[s] ? &*errors[s] : nullptr);
  }
}

}  // namespace zet::base