#include "cli/manual.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace zet::cli {

namespace {

bool OptionCharacter(char c) {
  return std::islower(static_cast<unsigned char>(c)) ||
         std::isdigit(static_cast<unsigned char>(c)) || c == '-';
}

// Text as troff prints it: backslashes and minus signs escaped, a line that would read as a
// request (leading "." or "'") protected.
std::string Troff(const std::string& text) {
  std::string result;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) result += "\\&";
    if (c == '\\')
      result += "\\e";
    else if (c == '-')
      result += "\\-";
    else
      result += c;
    lineStart = c == '\n';
  }
  if (!result.empty() && result.back() != '\n') result += '\n';
  return result;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string result;
  for (const std::string& word : words) result += (result.empty() ? "" : " ") + word;
  return result;
}

}  // namespace

std::vector<std::string> HelpOptions(const std::string& help) {
  std::vector<std::string> options;
  for (std::size_t i = 0; i < help.size(); ++i) {
    if (help[i] != '-' || (i > 0 && (OptionCharacter(help[i - 1]) ||
                                     std::isalpha(static_cast<unsigned char>(help[i - 1])))))
      continue;
    const std::size_t dashes = help.compare(i, 2, "--") == 0 ? 2 : 1;
    std::size_t end = i + dashes;
    if (end >= help.size() || !std::islower(static_cast<unsigned char>(help[end]))) continue;
    while (end < help.size() && OptionCharacter(help[end])) ++end;
    // A short option is one letter ("-o"), not a word after a dash ("-based").
    if (dashes == 1 && end - i != 2) continue;
    std::string option = help.substr(i, end - i);
    while (option.back() == '-') option.pop_back();
    if (std::find(options.begin(), options.end(), option) == options.end())
      options.push_back(option);
    i = end - 1;
  }
  return options;
}

std::string ManualPage(const std::vector<SubCommand>& commands, const std::string& version) {
  std::ostringstream usage;
  PrintUsage(usage);
  std::ostringstream page;
  page << ".TH ZET-BATCH 1 \"\" \"zet-batch " << version << "\" \"User Commands\"\n"
       << ".SH NAME\nzet-batch \\- the computations of the ZET desktop tool, from a shell\n"
       << ".SH SYNOPSIS\n.B zet-batch\n\\fICOMMAND\\fR [\\fIARGS\\fR...]\n.br\n"
       << ".B zet-batch \\-\\-help\n.br\n.B zet-batch \\-\\-version\n.br\n"
       << ".B zet-batch\n\\fICOMMAND\\fR \\-\\-help\n"
       << ".SH DESCRIPTION\n.nf\n"
       << Troff(usage.str()) << ".fi\n.SH COMMANDS\n";
  for (const SubCommand& command : commands)
    page << ".SS " << Troff(command.Name) << ".nf\n" << Troff(command.Help) << ".fi\n";
  page << ".SH SEE ALSO\n.BR zet (1)\n";
  return page.str();
}

std::string BashCompletion(const std::vector<SubCommand>& commands) {
  std::vector<std::string> names;
  for (const SubCommand& command : commands) names.emplace_back(command.Name);
  std::ostringstream script;
  script << "# bash completion for zet-batch, made from its commands' help texts.\n"
         << "_zet_batch() {\n"
         << "  local cur=${COMP_WORDS[COMP_CWORD]} options\n"
         << "  COMPREPLY=()\n"
         << "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
         << "    COMPREPLY=($(compgen -W \"" << Joined(names)
         << " --help --version\" -- \"$cur\"))\n"
         << "    return 0\n"
         << "  fi\n"
         << "  [[ $cur == -* ]] || return 0\n"
         << "  case ${COMP_WORDS[1]} in\n";
  for (const SubCommand& command : commands) {
    std::vector<std::string> options = HelpOptions(command.Help);
    // Every command takes these two, whether or not its help names them.
    for (const char* common : {"--help", "--quiet"})
      if (std::find(options.begin(), options.end(), common) == options.end())
        options.emplace_back(common);
    script << "    " << command.Name << ") options=\"" << Joined(options) << "\" ;;\n";
  }
  script << "    *) return 0 ;;\n"
         << "  esac\n"
         << "  COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         << "}\n"
         << "complete -o default -F _zet_batch zet-batch\n";
  return script.str();
}

}  // namespace zet::cli
