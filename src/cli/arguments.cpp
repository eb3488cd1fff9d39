#include "cli/arguments.h"

#include <algorithm>

#include "base/decimal_text.h"

namespace zet::cli {

namespace {

UsageError GivenTwice(const std::string& name) {
  return UsageError(name + " is given more than once");
}

}  // namespace

Arguments::Arguments(std::vector<std::string> words) {
  const auto end = std::find(words.begin(), words.end(), "--");
  words_.assign(words.begin(), end);
  if (end != words.end()) afterOptions_.assign(end + 1, words.end());
}

bool Arguments::TakeFlag(const std::string& name) {
  auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return false;
  words_.erase(it);
  if (std::find(words_.begin(), words_.end(), name) != words_.end()) throw GivenTwice(name);
  return true;
}

std::optional<std::string> Arguments::TakeValue(const std::string& name) {
  std::vector<std::string> values = TakeValues(name, 1);
  if (values.empty()) return std::nullopt;
  return values[0];
}

std::vector<std::string> Arguments::TakeOnce(const std::string& name, int count) {
  auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return {};
  // The distance counts the option itself, so `count` values need at least count + 1 words: with
  // `-o` last it is 1, which is refused for count 1, and with `-o x` it is 2, which passes.
  if (words_.end() - it <= count)
    throw UsageError(name + " needs " + std::to_string(count) +
                     (count == 1 ? " value" : " values"));
  // Copied out before the erase, which invalidates `it`.
  std::vector<std::string> values(it + 1, it + 1 + count);
  words_.erase(it, it + 1 + count);
  return values;
}

std::vector<std::string> Arguments::TakeValues(const std::string& name, int count) {
  std::vector<std::string> values = TakeOnce(name, count);
  // The first occurrence is gone by now, so a name still found is a second one.
  if (!values.empty() && std::find(words_.begin(), words_.end(), name) != words_.end())
    throw GivenTwice(name);
  return values;
}

std::vector<std::string> Arguments::TakeRepeated(const std::string& name) {
  std::vector<std::string> values;
  // Ends when the option is absent, not on an empty value: a given "" comes back as one entry, so
  // the list is not empty.
  for (std::vector<std::string> value; !(value = TakeOnce(name, 1)).empty();)
    values.push_back(value[0]);
  return values;
}

std::vector<std::string> Arguments::Operands() const {
  for (const std::string& word : words_)
    if (word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9') && word[1] != '.')
      throw UsageError("unknown option " + word);
  std::vector<std::string> operands = words_;
  operands.insert(operands.end(), afterOptions_.begin(), afterOptions_.end());
  return operands;
}

long double NumberArgument(const std::string& option, const std::string& text) {
  base::Real value = 0;
  if (!base::ParseDecimal(text, value))
    throw UsageError(option + ": \"" + text + "\" is not a number");
  return value;
}

int IntegerArgument(const std::string& option, const std::string& text, const IntegerRange& range) {
  int value = 0;
  if (!base::ParseInteger(text, value))
    throw UsageError(option + ": \"" + text + "\" is not an integer");
  if (value >= range.Lowest && value <= range.Highest) return value;
  if (!range.Refusal.empty()) throw UsageError(range.Refusal);
  throw UsageError(option + (value < range.Lowest ? ": at least " + std::to_string(range.Lowest)
                                                  : ": at most " + std::to_string(range.Highest)));
}

base::Parallelism TakeThreads(Arguments& arguments) {
  const std::optional<std::string> text = arguments.TakeValue("--threads");
  if (!text) return base::AllCores();
  return {IntegerArgument("--threads", *text, ThreadRange)};
}

}  // namespace zet::cli
