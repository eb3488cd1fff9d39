#pragma once
// Writing files that replace their predecessors only once the whole new content is on disk: one
// file, a set committed together, and batches of many sets.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zet::base {

class IoError;

class ReplacementBatch;

// Writes to a temporary file beside the target; Commit() renames it over the target. The
// constructor checks the target before anything is written: a folder, something that is not a
// regular file, or a file the user may not write is refused with the reason. A symbolic link is
// followed, so its target is replaced and the link stays; the new file keeps the old one's mode.
// Without a Commit (an exception on the way) the temporary file is removed and the old file
// stays; a SIGINT, SIGTERM or SIGHUP removes it too. Temporaries that an ended process left
// beside the target are removed when the next write to it starts.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string fileName);  // throws IoError
  // A file that `batch` will commit (nullptr: one on its own): the batch looks for leftovers
  // once per folder instead of once per file.
  ReplacingFile(std::string fileName, ReplacementBatch* batch);  // throws IoError
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view text);
  void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  // All bytes written and synced, the buffer freed; the file waits for its Commit. For sets of
  // many files; CommitAll does it for those not finished yet.
  void Finish();  // throws IoError
  void Commit();  // throws IoError
  const std::string& FileName() const { return fileName_; }
  // The file that is replaced: the name with its symbolic links followed.
  const std::string& TargetName() const { return targetName_; }

 private:
  friend void CommitAll(std::vector<ReplacingFile*> files);
  friend class ReplacementBatch;
  // A batch takes the file over; the one moved from is left with nothing to remove.
  ReplacingFile(ReplacingFile&& other) noexcept;
  void Flush();
  void WriteAll(std::string_view text);
  void Publish();  // the old file kept aside, the new one renamed over it
  void Restore();  // the kept old file (or none) back in place
  void Release();  // the kept old file dropped
  // Publishes the files in order, or none: on a failure the ones published are put back and the
  // error rethrown. Adds the folders of the set to `folders`, for one sync each.
  static void PublishSet(const std::vector<ReplacingFile*>& files,
                         std::vector<std::string>& folders);

  std::string fileName_;
  std::string targetName_;
  std::string tempName_;
  std::string keptName_;
  int fd_ = -1;
  int registration_ = -1;
  bool hadOld_ = false;
  bool finished_ = false;
  bool published_ = false;
  long long written_ = 0;  // bytes written so far
  long long synced_ = 0;   // of them, handed to the disk already
  std::string pending_;
};

// Commits several files together, in the order given (companions before the file they go
// with): all are written and synced first, then renamed one by one. If a rename fails, the files
// already renamed get their old versions back, so the set stays as it was.
void CommitAll(std::vector<ReplacingFile*> files);

// Sets of files committed as CommitAll commits one, for runs that write thousands of small
// files: the sets wait until `groupSize` are ready, then every file of the group is synced at
// once by several threads (the file system writes them out together), then each set is renamed
// in place as CommitAll does (a failed set is put back, the others go on), then each folder is
// synced once. No file replaces its target before every file of its group is on disk. Thread
// safe: the thread whose Add fills a group commits it while the others go on adding.
class ReplacementBatch {
 public:
  // Told of each set once it is in place (error nullptr) or has failed, with the file names of
  // the set; called from the committing thread, one set at a time.
  using Committed =
      std::function<void(const std::vector<std::string>& fileNames, const IoError* error)>;
  explicit ReplacementBatch(Committed committed, int groupSize = 64);
  // The sets not committed are dropped: their temporaries removed, the old files untouched.
  ~ReplacementBatch();
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;

  // Takes over a set of written files (made with this batch), companions first; the objects
  // given are left empty. Their bytes are written out here; throws IoError as CommitAll does,
  // and then the set stays with the caller.
  void Add(std::vector<ReplacingFile*> files);
  // Commits every set added so far.
  void Commit();

 private:
  friend class ReplacingFile;
  using Set = std::vector<std::unique_ptr<ReplacingFile>>;
  // Removes the leftovers of ended writes to `targetName`, from one listing of its folder.
  void RemoveLeftoversOf(const std::string& targetName);
  void CommitReady(bool all);
  void CommitGroup(std::vector<Set>& group);

  Committed committed_;
  std::size_t groupSize_;
  std::mutex mutex_;  // the fields below
  std::vector<Set> ready_;
  // Per folder listed: the leftovers not removed yet, by the name of the target they were for.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> leftovers_;
  std::mutex commitMutex_;  // one group at a time, in the order the sets came
};

// A test seam: `step` is called inside every commit of a set after each rename, with the count
// renamed so far, while the commit holds its folder locks and the signals. Empty: nothing.
void SetCommitStepForTesting(std::function<void(int renamed)> step);

// The suffix pattern of the temporaries beside a target: ".zet-" and six letters or digits (a
// kept old version adds "~").
bool IsTemporaryNameOf(std::string_view name, std::string_view targetName);

}  // namespace zet::base
