#pragma once
// The one rule for the name after "-o" (and "--output") of every command that writes a file.
#include <string>

namespace zet::cli {

// The help text of the rule and of the list of files written ("--quiet"), shown once in
// `zet-batch --help`.
extern const char* const OutputNameRule;

// `given` as it is when its last part has an extension (a "." after its first character);
// otherwise `given` + `extension` (".dat", ".jpg", ...): table::NameWithExtension.
std::string OutputName(const std::string& given, const std::string& extension);

}  // namespace zet::cli
