#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
  return zet::cli::RunBatch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
