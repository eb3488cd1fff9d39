// "Generate Random" from a shell: the window's operation, into the file named.
#include <ostream>

#include "cli/arguments.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/transforms.h"
#include "transforms/random_table.h"

namespace zet::cli {

const char* const RandomHelp =
    "Usage: zet-batch random --points N --channels C [--gaussian] [--seed S] -o OUT\n"
    "Writes a table of random numbers to test with (the window's \"Generate Random\"): line i\n"
    "holds i and C random numbers, uniform in [0, 1), or with --gaussian the sum of six\n"
    "differences of two uniform numbers (mean 0, standard deviation 1). N is 1..1000001, C is\n"
    "1..52. The generator is the Mersenne twister mt19937 from seed S (default 5489, as the\n"
    "desktop tool starts).\n"
    "Prints the file written and the message of \"Generate Random\".\n";

int RunRandom(std::vector<std::string> args, std::ostream& out, std::ostream&) {
  Arguments arguments(std::move(args));
  const std::optional<std::string> output = arguments.TakeValue("-o");
  const std::optional<std::string> points = arguments.TakeValue("--points");
  const std::optional<std::string> channels = arguments.TakeValue("--channels");
  const bool gaussian = arguments.TakeFlag("--gaussian");
  const std::optional<std::string> seedText = arguments.TakeValue("--seed");
  if (!arguments.Operands().empty()) throw UsageError("random reads no file");
  if (!output || output->empty()) throw UsageError("no output file given (-o OUT)");
  if (!points || !channels) throw UsageError("give --points N and --channels C");

  transforms::RandomRequest request;
  if (const std::optional<std::string> refusal =
          transforms::RandomRefusal(*points, *channels, request))
    throw UsageError(*refusal);
  request.Distribution = gaussian ? transforms::RandomDistribution::Gaussian
                                  : transforms::RandomDistribution::Homogeneous;
  long long seed = transforms::RandomGenerator::DefaultSeed;
  if (seedText) {
    seed = IntegerArgument("--seed", *seedText, {0, MaxInteger, "--seed: give a number from 0"});
  }
  transforms::RandomGenerator generator(static_cast<std::uint32_t>(seed));
  const session::Outcome outcome =
      session::GenerateRandom(request, generator, OutputName(*output, ".dat"));
  // The file first, then the message of the desktop command.
  ListFiles(outcome.FilesWritten, out);
  out << outcome.Messages.front() << "\n";
  return 0;
}

}  // namespace zet::cli
