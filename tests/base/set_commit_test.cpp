// The commit of a set of files against what may happen during its renames: a signal, and a
// second writer of the same files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/text_file.h"
#include "support/temp_dir.h"

namespace zet::base {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// The data file with its companions, each holding `text` and its own name.
void CommitSet(const fs::path& dir, const std::string& text) {
  ReplacingFile log((dir / "s.dat.log").string()), lov((dir / "s.dat.lov").string()),
      data((dir / "s.dat").string());
  for (ReplacingFile* file : {&log, &lov, &data}) file->Write(text);
  CommitAll({&log, &lov, &data});
}

std::vector<std::string> SetTexts(const fs::path& dir) {
  std::vector<std::string> texts;
  for (const char* name : {"s.dat.log", "s.dat.lov", "s.dat"})
    texts.push_back(ReadFileText((dir / name).string(), 100));
  return texts;
}

class StepSeam {
 public:
  explicit StepSeam(std::function<void(int)> step) { SetCommitStepForTesting(std::move(step)); }
  ~StepSeam() { SetCommitStepForTesting({}); }
};

TEST(SetCommit, ASignalBetweenTheRenamesTakesEffectOnceTheSetIsWhole) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
    for (int after : {1, 2}) {
      zet::testing::TempDir temp;
      const fs::path dir = temp.Path();
      CommitSet(dir, "old");
      const pid_t child = ::fork();
      if (child == 0) {
        const StepSeam seam([=](int renamed) {
          if (renamed == after) ::raise(signalNumber);
        });
        CommitSet(dir, "new");
        ::_exit(0);
      }
      ASSERT_GT(child, 0);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      const std::string what =
          "signal " + std::to_string(signalNumber) + " after rename " + std::to_string(after);
      // The signal still ends the process, but only after the last rename.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << what;
      EXPECT_EQ(SetTexts(dir), (std::vector<std::string>{"new", "new", "new"})) << what;
      EXPECT_EQ(Entries(dir), (std::set<std::string>{"s.dat", "s.dat.log", "s.dat.lov"})) << what;
    }
}

thread_local bool PausesInItsCommit = false;

TEST(SetCommit, TwoWritersOfOneSetLeaveOneWritersWholeSet) {
  zet::testing::TempDir temp;
  const fs::path dir = temp.Path();
  // Writer A pauses after its first rename; writer B starts its commit during that pause.
  const StepSeam seam([](int renamed) {
    if (PausesInItsCommit && renamed == 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
  });
  for (int round = 0; round < 5; ++round) {
    std::barrier start(2);
    std::thread first([&] {
      PausesInItsCommit = true;
      start.arrive_and_wait();
      CommitSet(dir, "A");
    });
    std::thread second([&] {
      start.arrive_and_wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      CommitSet(dir, "B");
    });
    first.join();
    second.join();
    const std::vector<std::string> texts = SetTexts(dir);
    EXPECT_TRUE(texts == std::vector<std::string>(3, "A") ||
                texts == std::vector<std::string>(3, "B"))
        << "round " << round << ": " << texts[0] << texts[1] << texts[2];
    EXPECT_EQ(Entries(dir), (std::set<std::string>{"s.dat", "s.dat.log", "s.dat.lov"}));
  }
}

}  // namespace
}  // namespace zet::base
