#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

#include "base/decimal_text.h"

namespace zet::cli {

bool Arguments::TakeFlag(const std::string& name) {
  auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return false;
  words_.erase(it);
  return true;
}

std::optional<std::string> Arguments::TakeValue(const std::string& name) {
  std::vector<std::string> values = TakeValues(name, 1);
  if (values.empty()) return std::nullopt;
  return values[0];
}

std::vector<std::string> Arguments::TakeValues(const std::string& name, int count) {
  auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return {};
  if (words_.end() - it <= count)
    throw UsageError(name + " needs " + std::to_string(count) + (count == 1 ? " value" : " values"));
  std::vector<std::string> values(it + 1, it + 1 + count);
  words_.erase(it, it + 1 + count);
  return values;
}

std::vector<std::string> Arguments::TakeRepeated(const std::string& name) {
  std::vector<std::string> values;
  while (auto value = TakeValue(name)) values.push_back(*value);
  return values;
}

std::vector<std::string> Arguments::Operands() const {
  for (const std::string& word : words_)
    if (word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9') && word[1] != '.')
      throw UsageError("unknown option " + word);
  return words_;
}

long double NumberArgument(const std::string& option, const std::string& text) {
  base::Real value = 0;
  if (!base::ParseDecimal(text, value))
    throw UsageError(option + ": \"" + text + "\" is not a number");
  return value;
}

int IntegerArgument(const std::string& option, const std::string& text) {
  int value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    throw UsageError(option + ": \"" + text + "\" is not an integer");
  return value;
}

}  // namespace zet::cli
