// The coordinate forms and refusals through every shell command that takes a star's position:
// each form gives the same bytes as its plain "hh:mm:ss" spelling, each refusal says why.
#include <gtest/gtest.h>

#include <sstream>

#include "base/text_file.h"
#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

class CoordinatesCommandTest : public ::testing::Test {
 protected:
  CoordinatesCommandTest() {
    temp_.Write("star.dat", "JD V\n2454000.5 12.5\n2454100.25 12.75\nEND\n");
    temp_.Write("night.dat",
                "JD V C\n55785.30 12.0 10.1\n55785.33 12.1 10.2\n"
                "55785.36 12.2 10.3\n55785.39 12.1 10.4\nEND\n");
    temp_.Write("cat.ini", "2\n10.5 0.3\n11.0 0.5\n");
  }

  struct Run {
    int Status = 0;
    std::string Out, Err, Written;  // Written: the bytes of the output file, if any
  };

  // One command with the star's right ascension and declination.
  Run Command(const std::string& command, const std::string& ra, const std::string& dec) {
    std::vector<std::string> args{command};
    const std::string output = temp_ / "out.dat";
    std::remove(output.c_str());
    if (command == "barycentric") {
      args.insert(args.end(), {temp_ / "star.dat", "--print-times"});
    } else if (command == "predict") {
      args.insert(args.end(), {"--epoch", "2455000.2", "--period", "0.8", "--from", "2455100",
                               "--to", "2455102"});
    } else {
      args.insert(args.end(),
                  {temp_ / "night.dat", "--longitude", "2.02", "--latitude", "49.6", "-o", output});
      if (command == "extinction") args.insert(args.end(), {"--catalogue", temp_ / "cat.ini"});
    }
    args.insert(args.end(), {"--ra", ra, "--dec", dec});
    std::ostringstream out, err;
    Run run;
    run.Status = RunBatch(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    if (base::FileCanBeRead(output)) run.Written = base::ReadFileText(output, 1 << 20);
    return run;
  }

  zet::testing::TempDir temp_;
};

const char* const Commands[] = {"barycentric", "airmass", "extinction", "predict"};

TEST_F(CoordinatesCommandTest, EveryFormReadsAsItsPlainSpelling) {
  struct Form {
    const char *Ra, *Dec;            // as typed
    const char *PlainRa, *PlainDec;  // the same position as hh:mm:ss
  };
  const Form forms[] = {
      {"16 41 41.6", "-36 27 35.5", "16:41:41.6", "-36:27:35.5"},
      {"16:41:41,6", " -36:27:35.5", "16:41:41.6", "-36:27:35.5"},
      {"164141", "- 362735", "16:41:41", "-36:27:35"},
      {"16:41", "+36:27", "16:41:00", "36:27:00"},
      {"16.5", "-36.25", "16:30:00", "-36:15:00"},
  };
  for (const char* command : Commands) {
    for (const Form& form : forms) {
      const Run typed = Command(command, form.Ra, form.Dec);
      const Run plain = Command(command, form.PlainRa, form.PlainDec);
      ASSERT_EQ(plain.Status, 0) << command << " " << form.PlainDec << ": " << plain.Err;
      EXPECT_EQ(typed.Status, 0) << command << " " << form.Dec << ": " << typed.Err;
      EXPECT_EQ(typed.Out + typed.Written, plain.Out + plain.Written)
          << command << " " << form.Ra << " " << form.Dec;
    }
    // The sign survives a leading blank: the southern position is not the northern one.
    EXPECT_NE(Command(command, "16:41:41.6", " -36:27:35.5").Out +
                  Command(command, "16:41:41.6", " -36:27:35.5").Written,
              Command(command, "16:41:41.6", "36:27:35.5").Out +
                  Command(command, "16:41:41.6", "36:27:35.5").Written)
        << command;
  }
}

TEST_F(CoordinatesCommandTest, EveryCommandRefusesWhatNoPositionCanBe) {
  struct Refusal {
    const char *Ra, *Dec;
    const char* Reason;  // a part of the message
  };
  const Refusal refusals[] = {
      {"25:12:34.5", "+10:00:00", "R.A. \"25:12:34.5\" is outside 0 h to 24 h"},
      {"24", "+10:00:00", "outside 0 h to 24 h"},
      {"12:00:00", "+95:00:00", "Dec. \"+95:00:00\" is beyond 90 degrees"},
      {"12:00:00", "1e300", "Dec. \"1e300\" is beyond 90 degrees"},
      {"12:60:00", "+10:00:00", "minutes and seconds must be below 60"},
      {"12:00:00", "-10:00:61.5", "minutes and seconds must be below 60"},
      {"12h00m", "+10:00:00", "is not a coordinate"},
      {"12:00:00", "10 -30", "is not a coordinate"},
  };
  for (const char* command : Commands) {
    for (const Refusal& refusal : refusals) {
      const Run run = Command(command, refusal.Ra, refusal.Dec);
      EXPECT_NE(run.Status, 0) << command << " " << refusal.Ra << " " << refusal.Dec;
      EXPECT_NE(run.Err.find(refusal.Reason), std::string::npos) << command << ": " << run.Err;
      EXPECT_EQ(run.Out, "") << command;
      EXPECT_EQ(run.Written, "") << command;
    }
  }
}

}  // namespace
}  // namespace zet::cli
