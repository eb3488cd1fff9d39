#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"

namespace zet::cli {
namespace {

TEST(Arguments, TakesOptionsAndLeavesOperands) {
  Arguments args({"a.dat", "--visible", "1", "2,5", "--separate", "b.dat", "-o", "out.dat"});
  EXPECT_TRUE(args.TakeFlag("--separate"));
  EXPECT_FALSE(args.TakeFlag("--separate"));
  EXPECT_EQ(args.TakeValues("--visible", 2), (std::vector<std::string>{"1", "2,5"}));
  EXPECT_EQ(args.TakeValue("-o"), "out.dat");
  EXPECT_EQ(args.Operands(), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(NumberArgument("--visible", "2,5"), 2.5L);
  EXPECT_THROW(NumberArgument("--visible", "x"), UsageError);
  EXPECT_THROW(IntegerArgument("--channel", "1.5", {}), UsageError);
}

TEST(Arguments, MissingValueAndUnknownOptionAreUsageErrors) {
  Arguments last({"a.dat", "-o"});
  EXPECT_THROW(last.TakeValue("-o"), UsageError);
  Arguments unknown({"a.dat", "--bogus"});
  EXPECT_THROW(unknown.Operands(), UsageError);
  Arguments negative({"-5"});
  // A leading dash alone does not make an option: -5 stays an operand.
  EXPECT_EQ(negative.Operands().size(), 1u);
}

TEST(Arguments, DoubleDashEndsTheOptions) {
  Arguments args({"a.dat", "-o", "out.dat", "--", "-x.dat", "-o", "--help", "--"});
  EXPECT_EQ(args.TakeValue("-o"), "out.dat");  // the "-o" after "--" is no second one
  EXPECT_EQ(args.TakeValue("--help"), std::nullopt);
  EXPECT_EQ(args.Operands(), (std::vector<std::string>{"a.dat", "-x.dat", "-o", "--help", "--"}));
  EXPECT_THROW(Arguments({"-x.dat"}).Operands(), UsageError);

  // A file whose name starts with "-" is read, and a "--help" after "--" is a file name.
  std::ostringstream out, err;
  EXPECT_EQ(RunBatch({"info", "--", "--help"}, out, err), 1);
  EXPECT_NE(err.str().find("--help: No such file"), std::string::npos) << err.str();
}

TEST(RunBatch, UnknownCommandAndNoCommandFail) {
  std::ostringstream out, err;
  EXPECT_NE(RunBatch({}, out, err), 0);
  EXPECT_NE(RunBatch({"frobnicate"}, out, err), 0);
  EXPECT_NE(err.str().find("unknown command"), std::string::npos);
  EXPECT_EQ(RunBatch({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("Usage: zet-batch"), std::string::npos);
}

}  // namespace
}  // namespace zet::cli
