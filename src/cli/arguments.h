#pragma once
// A small command-line parser: options are taken by name, what remains are the operands; "--"
// ends the options, so that every word after it is an operand ("-x.dat" too).
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/thread_pool.h"

namespace zet::cli {

class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words);

  // These throw UsageError when the option is given more than once.
  bool TakeFlag(const std::string& name);
  // The value after `name`; throws UsageError when the option is the last word.
  std::optional<std::string> TakeValue(const std::string& name);
  std::vector<std::string> TakeValues(const std::string& name, int count);  // empty when absent
  // Every occurrence of an option with one value, in order.
  std::vector<std::string> TakeRepeated(const std::string& name);
  // The remaining words, then those after "--"; throws UsageError on a word before "--" that
  // looks like an unknown option.
  std::vector<std::string> Operands() const;

 private:
  std::vector<std::string> TakeOnce(const std::string& name, int count);

  std::vector<std::string> words_;
  std::vector<std::string> afterOptions_;
};

class UsageError : public std::exception {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Numbers in arguments accept "." and ","; throws UsageError naming the option otherwise.
long double NumberArgument(const std::string& option, const std::string& text);

// The values an integer option may take. Every integer option is read with its range, so that
// no arithmetic ever sees a value outside it. Without a refusal of its own the usage error says
// "OPTION: at least LOWEST" or "OPTION: at most HIGHEST".
struct IntegerRange {
  int Lowest = std::numeric_limits<int>::min();
  int Highest = std::numeric_limits<int>::max();
  std::string Refusal;
};
constexpr int MaxInteger = std::numeric_limits<int>::max();
// The trend and harmonic degrees: analysis::ModelRefusal, the dialog's rule, bounds them, in
// a type wide enough for any sum of them.
inline const IntegerRange ModelDegreeRange{};
// The comparison star: reduction::ParseComparisonFields, the dialog's rule, bounds it by the
// table's channels.
inline const IntegerRange ComparisonChannelRange{};
int IntegerArgument(const std::string& option, const std::string& text, const IntegerRange& range);

// "--threads N", 1..MaxThreads, or every core when it is not given: the threads the command's
// computations may use. More are never asked: each is a real thread of the pool.
inline constexpr int MaxThreads = 1024;
inline const IntegerRange ThreadRange{1, MaxThreads, ""};
base::Parallelism TakeThreads(Arguments& arguments);

}  // namespace zet::cli
