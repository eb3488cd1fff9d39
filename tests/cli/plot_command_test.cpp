// "plot" exists only where zet-batch is built with QtGui.
#ifdef ZET_PLOT_COMMAND
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "support/temp_dir.h"

namespace zet::cli {
namespace {

namespace fs = std::filesystem;

class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    data = (temp.Path() / "s.dat").string();
    std::ofstream file(data);
    for (int i = 0; i < 40; ++i)
      file << 2455000 + 0.01 * i << " " << 12 + 0.1 * (i % 7) << " " << -0.2 + 0.02 * (i % 20)
           << "\n";
  }
  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    args.insert(args.begin(), {"plot", data});
    return RunBatch(args, out, err);
  }
  std::string Out(const char* name) const { return (temp.Path() / name).string(); }
  zet::testing::TempDir temp;
  std::string data;
  std::ostringstream out, err;
};

TEST_F(PlotCommand, JpegOfTheSizeWithColourOnlyWhenAsked) {
  ASSERT_EQ(Run({"-o", Out("grey.jpg"), "--size", "300x200"}), 0) << err.str();
  ASSERT_EQ(Run({"-o", Out("colour.jpg"), "--size", "300x200", "--color"}), 0) << err.str();
  const QImage grey(QString::fromStdString(Out("grey.jpg")));
  const QImage colour(QString::fromStdString(Out("colour.jpg")));
  EXPECT_EQ(grey.size(), QSize(300, 200));
  // The marked channel 1 is blue and the zero line of channel 2 yellow only with --color; JPEG
  // shifts colours a little, so near-pure ones are counted.
  auto blueish = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c(image.pixel(x, y));
        n += c.blue() > 200 && c.red() < 60 && c.green() < 60;
      }
    return n;
  };
  EXPECT_GT(blueish(colour), 40);  // at least a pixel for each of the 40 points
  EXPECT_EQ(blueish(grey), 0);
  ASSERT_EQ(Run({"-o", Out("preset.jpg"), "--preset", "1"}), 0) << err.str();
  EXPECT_EQ(QImage(QString::fromStdString(Out("preset.jpg"))).size(), QSize(800, 600));
}

TEST_F(PlotCommand, PdfAndPlotFile) {
  ASSERT_EQ(Run({"-o", Out("f.pdf"), "--size", "300x200", "--fit"}), 0) << err.str();
  std::ifstream pdf(Out("f.pdf"), std::ios::binary);
  std::string head(5, '\0');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  ASSERT_EQ(Run({"-o", Out("f.plt.dat")}), 0) << err.str();
  std::ifstream plot(Out("f.plt.dat"), std::ios::binary);
  std::stringstream text;
  text << plot.rdbuf();
  const std::string s = text.str();
  EXPECT_EQ(s.rfind(" sp 2 \r\n", 0), 0u);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 7 + 2 * 40);
}

// Rows dark across the middle half: the frame bands, three lines each (with --color the zero line
// is yellow).
int DarkRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool dark = true;
    for (int x = image.width() / 4; x < image.width() * 3 / 4 && dark; ++x)
      dark = qGray(image.pixel(x, y)) < 128;
    rows += dark;
  }
  return rows;
}

// Pixels of blue (0, 0, 255) and of purple (128, 0, 128); JPEG shifts colours a little.
struct Colours {
  int Blue = 0;
  int Purple = 0;
};
Colours CountColours(const QImage& image) {
  Colours n;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      n.Blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
      n.Purple +=
          c.red() > 90 && c.blue() > 90 && c.green() < 60 && std::abs(c.red() - c.blue()) < 50;
    }
  return n;
}

TEST_F(PlotCommand, AllInOneIsOnePanelWithTheCursorChannelPurple) {
  ASSERT_EQ(Run({"-o", Out("stack.jpg"), "--preset", "1", "--color"}), 0) << err.str();
  ASSERT_EQ(Run({"-o", Out("one.jpg"), "--preset", "1", "--color", "--all-in-one"}), 0)
      << err.str();
  const QImage stack(QString::fromStdString(Out("stack.jpg")));
  const QImage one(QString::fromStdString(Out("one.jpg")));
  ASSERT_EQ(one.size(), QSize(800, 600));
  // Top, separator and bottom bands in the stack; no separator in the one panel.
  EXPECT_EQ(DarkRows(stack), 9);
  EXPECT_EQ(DarkRows(one), 6);
  // Channel 1, marked and under the cursor: blue in the stack, purple in the one panel.
  EXPECT_GT(CountColours(stack).Blue, 40);  // at least a pixel for each of the 40 points
  EXPECT_EQ(CountColours(stack).Purple, 0);
  EXPECT_GT(CountColours(one).Purple, 40);
  EXPECT_EQ(CountColours(one).Blue, 0);
  ASSERT_EQ(Run({"-o", Out("one.pdf"), "--size", "300x200", "--all-in-one"}), 0) << err.str();
  std::ifstream pdf(Out("one.pdf"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
  EXPECT_NE(text.find("%%EOF"), std::string::npos);
}

TEST_F(PlotCommand, RefusedArguments) {
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--size", "15x200"}), 2);
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--size", "300x20001"}), 2);
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--preset", "7"}), 2);
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--symbol", "star"}), 2);
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--from", "2455000.1"}), 2);
  EXPECT_EQ(Run({"--size", "300x200"}), 2);
  // The model options are those of "fit", only with --fit, refused as "fit" refuses them.
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--degree", "2"}), 2);
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--fit", "--degree", "-1"}), 2);
  EXPECT_EQ(Run({"-o", Out("x.jpg"), "--fit", "--period", "1", "--harmonics", "30"}), 2);
  EXPECT_NE(err.str().find("Decrease the number of parameters from 61 to <=52"), std::string::npos)
      << err.str();
  EXPECT_FALSE(fs::exists(Out("x.jpg")));
  EXPECT_EQ(Run({"-o", (temp.Path() / "none" / "x.jpg").string()}), 1);
}

}  // namespace
}  // namespace zet::cli
#endif
