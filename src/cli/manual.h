#pragma once
// The manual page and the bash completion of zet-batch, made at build time from the sub-commands'
// own help texts, so that neither can say anything the program's `--help` does not.
#include <string>
#include <vector>

#include "cli/commands.h"

namespace zet::cli {

// The options a help text names ("--pmin", "-o"), each once, in the order they first appear.
std::vector<std::string> HelpOptions(const std::string& help);

// zet-batch(1) in troff (man(7) macros): the usage text, then every command's help as it prints.
std::string ManualPage(const std::vector<SubCommand>& commands, const std::string& version);

// A bash completion script: the command names after "zet-batch", each command's options (and
// "--help", "--quiet") after the command, file names elsewhere.
std::string BashCompletion(const std::vector<SubCommand>& commands);

}  // namespace zet::cli
