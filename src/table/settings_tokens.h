#pragma once
// Whitespace-separated numbers of the small settings files ("zet.ini" and the weights file), with
// the line of each number for the messages. Used by the two readers only.
#include <string>
#include <string_view>

#include "base/real.h"

namespace zet::table::detail {

class SettingsTokens {
 public:
  SettingsTokens(std::string fileName, std::string text)
      : fileName_(std::move(fileName)), text_(std::move(text)) {}

  // True when only whitespace is left.
  bool AtEnd();
  // The next number; false when the text has ended. A token that is not a number (or not an
  // integer where one is wanted) throws base::ConversionError naming the file and line.
  bool TryReal(base::Real& value);
  bool TryInteger(int& value);
  // Steps past the end of the current line.
  void SkipLine();
  // The rest of the current line without its line end; false when nothing is left.
  bool TryLine(std::string& line);
  long long Line() const { return line_; }

 private:
  void SkipBlanks();
  std::string_view Token();
  [[noreturn]] void Fail(std::string_view token, const char* what) const;

  std::string fileName_;
  std::string text_;
  std::size_t pos_ = 0;
  long long line_ = 1;
};

}  // namespace zet::table::detail
