/*
 * Checks the text that WriteWeightsFile produces from a WeightsTable and what ReadWeightsFile
 * recovers from such text. Most tests start from one three-channel table, change the few fields
 * they are about, write it and then compare the text or read it into a second table. Hand-written
 * files cover input that the writer test data does not give: too many channels, decimal commas and
 * damaged lines.
 */
#include "table/weights_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/errors.h"
#include "base/text_file.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::table {
namespace {

namespace fs = std::filesystem;
using zet::testing::Near;

class WeightsFileTest : public ::testing::Test {
 protected:
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // reader opens it.
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(In(name), std::ios::binary) << text;
  }

  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
};

// Channels count from 1, and the leading 0 or false in each list fills the unused slot 0. Only
// channel 1 is marked, so one table shows both forms of a channel line.
WeightsTable ThreeChannels() {
  WeightsTable w;
  w.ShownChannels = 3;
  w.ZeroPointedMean = {0, 12.5L, 13.25L, -1.5L};
  w.Weight = {0, 0, 0.625L, 0.375L};
  w.Marked = {false, true, false, false};
  w.ChannelSigma = {0, 0.05L, 0.02L, 0.01L};
  w.MeanSigmaFromChannel = {0, 0.125L, 0.0625L, 1.5L};
  w.sig_0 = 0.03L;
  w.ComparisonChannel = 2;
  w.ComparisonMagnitude = 13.25L;
  w.CompleteRowCount = 5;
  return w;
}

TEST_F(WeightsFileTest, WritesNineLinesForThreeChannels) {
  // The extension is added even to a name that already has it, so callers must use the returned
  // name. The file has 2 * 3 + 3 = 9 lines: the count, one per channel, the comparison star, sig_0
  // and one mean sigma per channel.
  std::string name = WriteWeightsFile(In("w.ini"), ThreeChannels());
  EXPECT_EQ(name, In("w.ini.ini"));
  // Channel 1 is marked with sigma above sig_0: sqrt(0.05^2 - 0.03^2) = 0.04; K - 1 = 4.
  EXPECT_EQ(base::ReadFileText(name, 1 << 16),
            "3\r\n"
            "12.5000000  0.000000  0.040000 0.050000 0.025000 \r\n"
            "13.2500000  0.625000           0.020000 0.010000 \r\n"
            "-1.5000000  0.375000           0.010000 0.005000 \r\n"
            "2 13.2500 =mcomp, xmcomp\r\n"
            "  0.030000 =sig_0\r\n"
            "  0.1250\r\n"
            "  0.0625\r\n"
            "  1.5000\r\n");
}

TEST_F(WeightsFileTest, AMarkedChannelWithinSig0AndFewRows) {
  WeightsTable w = ThreeChannels();
  w.ShownChannels = 1;
  // With equal sigmas the third column holds a plain 0 instead of the root.
  w.ChannelSigma[1] = 0.03L;  // not larger than sig_0
  // One row would make K - 1 zero, so the last column is written as 0 and not divided.
  w.CompleteRowCount = 1;     // sigma / sqrt(K - 1) is 0 for K < 2
  std::string name = WriteWeightsFile(In("a"), w);
  std::string text = base::ReadFileText(name, 1 << 16);
  // The cut at the comparison line, "2 13.2500", leaves just the count and the single channel
  // line.
  EXPECT_EQ(text.substr(0, text.find("2 13")),
            "1\r\n12.5000000  0.000000    0     0.030000 0.000000 \r\n");
}

TEST_F(WeightsFileTest, ReadsMeansWeightsAndTheComparisonStarBack) {
  std::string name = WriteWeightsFile(In("r"), ThreeChannels());
  WeightsTable back;
  EXPECT_EQ(ReadWeightsFile(name, back), 0);
  EXPECT_EQ(back.ShownChannels, 3);
  const WeightsTable w = ThreeChannels();
  for (int c = 1; c <= 3; ++c) {
    // The means change fields on the way: the writer takes ZeroPointedMean and the reader fills
    // ChannelMean.
    EXPECT_TRUE(Near(back.ChannelMean[c], w.ZeroPointedMean[c], 1e-12L)) << c;
    EXPECT_TRUE(Near(back.Weight[c], w.Weight[c], 1e-12L)) << c;
  }
  EXPECT_EQ(back.ComparisonChannel, 2);
  EXPECT_TRUE(Near(back.ComparisonMagnitude, 13.25L, 1e-12L));
}

TEST_F(WeightsFileTest, AWideMagnitudeStaysApartFromTheChannel) {
  // Without a blank between them, channel 2 and 100.1234 would join as 2100.1234 and both would be
  // read wrongly.
  const Real magnitudes[] = {100.1234L, -12.5L, 1000000.0L};
  for (Real m : magnitudes) {
    WeightsTable w = ThreeChannels();
    w.ComparisonMagnitude = m;
    std::string name = WriteWeightsFile(In("m"), w);
    WeightsTable back;
    ReadWeightsFile(name, back);
    EXPECT_EQ(back.ComparisonChannel, 2) << static_cast<double>(m);
    EXPECT_TRUE(Near(back.ComparisonMagnitude, m, 1e-9L));
  }
}

TEST_F(WeightsFileTest, MoreThan52ChannelLinesAreSteppedOver) {
  std::string text = "54\r\n";
  for (int c = 1; c <= 54; ++c) text += std::to_string(c) + " 0," + std::to_string(c) + " rest\r\n";
  text += "7  9.5000 =mcomp, xmcomp\r\n";
  Put("big.ini", text);
  WeightsTable w;
  // The result counts the channel lines that found no room, 54 - 52 = 2. They must still be
  // consumed, or line "53 0,53" would be taken for the comparison star instead of channel 7.
  EXPECT_EQ(ReadWeightsFile(In("big.ini"), w), 2);
  EXPECT_EQ(w.ShownChannels, 52);
  EXPECT_TRUE(Near(w.ChannelMean[52], 52, 0));
  EXPECT_TRUE(Near(w.Weight[52], 0.52L, 1e-15L));
  EXPECT_EQ(w.ComparisonChannel, 7);
  EXPECT_TRUE(Near(w.ComparisonMagnitude, 9.5L, 1e-15L));
}

TEST_F(WeightsFileTest, ADamagedFileThrowsWithItsLineAndKeepsWhatWasRead) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"2\r\n1.5 0.5\r\n", "line 3"},           // ends before the second channel
      {"2\r\n1.5 0.5\r\n2.5 x\r\n", "line 3"},  // not a number
      {"1\r\n1.5 0.5\r\n", "line 3"},           // no comparison line
  };
  for (const auto& c : cases) {
    Put("bad.ini", c.text);
    WeightsTable w;
    try {
      ReadWeightsFile(In("bad.ini"), w);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no ConversionError for " << c.text;
    } catch (const base::ConversionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
    }
    EXPECT_TRUE(Near(w.ChannelMean[1], 1.5L, 0)) << c.text;
  }
  WeightsTable untouched;
  // Unlike loadini, this reader treats a missing file as an error.
  EXPECT_THROW(ReadWeightsFile(In("absent.ini"), untouched), base::IoError);
}

}  // namespace
}  // namespace zet::table
