// The manual page and the completion are made from the help texts: what they take from a text.
#include "cli/manual.h"

#include <gtest/gtest.h>

namespace zet::cli {
namespace {

TEST(HelpOptions, TakesEachOptionOnceInOrder) {
  struct Case {
    const char* Help;
    std::vector<std::string> Options;
  };
  const Case cases[] = {
      {"Usage: x FILE [--pmin A --pmax B] -o OUT\n  --pmin  the least\n",
       {"--pmin", "--pmax", "-o"}},
      {"(--threads N), \"--all-channels\"; `--format ecsv|csv`",
       {"--threads", "--all-channels", "--format"}},
      // Dashes inside words, ranges and minus signs are no options.
      {"a light-curve, JD - 2400000, 1-2, x--y, -5, --, -- ", {}},
      {"-based and -o, [-q]", {"-o", "-q"}},
      {"--output-dir D\n  --output-dir- again", {"--output-dir"}},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpOptions(c.Help), c.Options) << c.Help;
}

int RunNothing(std::vector<std::string>, std::ostream&, std::ostream&) {
  return 0;
}

TEST(ManualPage, EveryHelpTextAsTroffPrintsIt) {
  const std::vector<SubCommand> commands = {
      {"first", "one", "Usage: first --a-b\n.dot at the start\n'quote at the start\n", RunNothing},
      {"second", "two", "back\\slash\nends without a newline", RunNothing},
  };
  const std::string page = ManualPage(commands, "9.8");
  EXPECT_EQ(page.rfind(".TH ZET-BATCH 1 \"\" \"zet-batch 9.8\"", 0), 0u) << page;
  for (const char* line : {".SS first\n.nf\nUsage: first \\-\\-a\\-b\n\\&.dot at the "
                           "start\n\\&'quote at the start\n.fi\n",
                           ".SS second\n.nf\nback\\eslash\nends without a newline\n.fi\n"})
    EXPECT_NE(page.find(line), std::string::npos) << line << "\nin\n" << page;
  // The usage text of the program itself opens the description.
  EXPECT_NE(page.find(".SH DESCRIPTION\n.nf\nUsage: zet\\-batch COMMAND"), std::string::npos);
  // No line of text may start a request but the page's own.
  std::size_t start = 0;
  while ((start = page.find('\n', start)) != std::string::npos && ++start < page.size())
    EXPECT_NE(page.compare(start, 4, ".dot"), 0) << page;
}

TEST(BashCompletion, ListsEveryCommandWithItsOwnOptions) {
  const std::vector<SubCommand> commands = {
      {"first", "", "Usage: first --alpha [--beta B]\n", RunNothing},
      {"second", "", "Usage: second -o OUT --help\n", RunNothing},
  };
  const std::string script = BashCompletion(commands);
  EXPECT_NE(script.find("compgen -W \"first second --help --version\""), std::string::npos)
      << script;
  EXPECT_NE(script.find("first) options=\"--alpha --beta --help --quiet\" ;;"), std::string::npos)
      << script;
  EXPECT_NE(script.find("second) options=\"-o --help --quiet\" ;;"), std::string::npos) << script;
  EXPECT_NE(script.find("complete -o default -F _zet_batch zet-batch"), std::string::npos);
}

}  // namespace
}  // namespace zet::cli
