// zet-batch-docs MANUAL COMPLETION: writes the manual page and the bash completion of zet-batch
// from its help texts; the build runs it, nothing installs it.
#include <fstream>
#include <iostream>

#include "cli/commands.h"
#include "cli/manual.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zet-batch-docs MANUAL COMPLETION\n";
    return 2;
  }
  const auto& commands = zet::cli::SubCommands();
  std::ofstream manual(argv[1], std::ios::binary);
  manual << zet::cli::ManualPage(commands, ZET_VERSION);
  std::ofstream completion(argv[2], std::ios::binary);
  completion << zet::cli::BashCompletion(commands);
  manual.close();
  completion.close();
  if (!manual || !completion) {
    std::cerr << "zet-batch-docs: could not write " << argv[1] << " and " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
