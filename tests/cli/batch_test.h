#pragma once
// A zet-batch sub-command run in a fresh folder: its files by name, its output and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {

class BatchCommandTest : public ::testing::Test {
 protected:
  explicit BatchCommandTest(std::string command) : command_(std::move(command)) {}

  std::string In(const std::string& name) const { return temp_ / name; }
  void Put(const std::string& name, const std::string& text) const { temp_.Write(name, text); }
  std::string Text(const std::string& name) const { return base::ReadFileText(In(name), 1 << 20); }
  // The command with `args`; out_ and err_ hold what this run printed.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), command_);
    return RunBatch(args, out_, err_);
  }

  std::string command_;
  zet::testing::TempDir temp_;
  const std::filesystem::path dir_ = temp_.Path();
  std::ostringstream out_, err_;
};

}  // namespace zet::cli
