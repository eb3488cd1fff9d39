// "plot" exists only where zet-batch is built with QtGui.
#ifdef ZET_PLOT_COMMAND
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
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

std::string Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Each format by its name, at the size asked for, read back by Qt; the resolution in the PNG and
// the PDF's page the printed figure.
TEST_F(PlotCommand, FormatsByExtensionAtTheRequestedSize) {
  const struct {
    const char* Name;
    std::vector<std::string> Options;
    const char* Magic;
    QSize Size;
  } cases[] = {
      {"a.png", {"--style", "paper", "--width", "88mm", "--dpi", "300"}, "\x89PNG", {1039, 779}},
      {"b.png", {"--size", "300x200"}, "\x89PNG", {300, 200}},
      {"c.svg", {"--size", "600x400", "--all-in-one"}, "<?xml", {600, 400}},
      {"d.svg", {"--size", "320x240"}, "<?xml", {320, 240}},
      {"e.jpeg", {"--style", "paper", "--width", "50mm", "--dpi", "200"}, "\xff\xd8", {394, 295}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"-o", Out(c.Name)};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(Run(args), 0) << c.Name << err.str();
    EXPECT_EQ(Bytes(Out(c.Name)).rfind(c.Magic, 0), 0u) << c.Name;
    QImageReader reader(QString::fromStdString(Out(c.Name)));
    EXPECT_EQ(reader.size(), c.Size) << c.Name;
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << c.Name;
    EXPECT_EQ(image.size(), c.Size) << c.Name;
  }
  // A paper figure's SVG declares its printed size, its drawing keeps the pixels.
  ASSERT_EQ(Run({"-o", Out("h.svg"), "--style", "paper", "--width", "88mm", "--dpi", "300"}), 0);
  const std::string svg = Bytes(Out("h.svg"));
  EXPECT_NE(svg.find("width=\"87.9"), std::string::npos) << svg.substr(0, 400);
  EXPECT_NE(svg.find("viewBox=\"0 0 1039 779\""), std::string::npos) << svg.substr(0, 400);
  // 300 dots per inch are 11811 per metre.
  EXPECT_NEAR(QImage(QString::fromStdString(Out("a.png"))).dotsPerMeterX(), 11811, 1);
  // 88 mm wide at any resolution: 249.4 points, which Qt's page rounds to whole points.
  ASSERT_EQ(Run({"-o", Out("f.pdf"), "--style", "paper", "--width", "88mm", "--dpi", "600"}), 0);
  const std::string pdf = Bytes(Out("f.pdf"));
  const std::size_t box = pdf.find("/MediaBox [0 0 ");
  ASSERT_NE(box, std::string::npos);
  EXPECT_NEAR(std::stod(pdf.substr(box + 15, 8)), 88 / 25.4 * 72, 0.5);
  // A name of no known format is refused before anything is drawn; a name without an extension
  // gets the JPEG's.
  EXPECT_EQ(Run({"-o", Out("g.gif")}), 2);
  EXPECT_FALSE(fs::exists(Out("g.gif")));
  ASSERT_EQ(Run({"-o", Out("g")}), 0);
  EXPECT_EQ(Bytes(Out("g.jpg")).substr(0, 2), "\xff\xd8");
}

// The mean row of the blue (marked, coloured) points in the left and the right quarter.
std::pair<double, double> BlueRows(const QImage& image) {
  double sum[2] = {0, 0}, n[2] = {0, 0};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c(image.pixel(x, y));
      if (!(c.blue() > 200 && c.red() < 60 && c.green() < 60)) continue;
      const int side = x < image.width() / 4 ? 0 : x >= image.width() * 3 / 4 ? 1 : -1;
      if (side >= 0) sum[side] += y, n[side] += 1;
    }
  return {n[0] > 0 ? sum[0] / n[0] : -1, n[1] > 0 ? sum[1] / n[1] : -1};
}

// Values rising with time, named by the header: fluxes rise on the page, magnitudes fall,
// unless --reverse or --no-reverse says otherwise; both styles.
TEST_F(PlotCommand, DirectionByTheKindOfValues) {
  const struct {
    const char* Word;
    const char* Option;
    bool Upwards;
  } cases[] = {
      {"flux", nullptr, true},     {"V", nullptr, false},        {"flux", "--reverse", false},
      {"V", "--no-reverse", true}, {"Intensity", nullptr, true}, {"mag", "--reverse", false},
  };
  for (const char* style : {"screen", "paper"})
    for (const auto& c : cases) {
      {
        std::ofstream file(data);
        file << std::setprecision(12) << "JD " << c.Word << " " << c.Word << "\n";
        for (int i = 0; i < 40; ++i)
          file << 2455000 + 0.01 * i << " " << 10 + 0.1 * i << " " << 10 + 0.1 * i << "\n";
      }
      std::vector<std::string> args{"-o",      Out("d.png"), "--preset", "1",
                                    "--color", "--style",    style};
      if (c.Option) args.push_back(c.Option);
      ASSERT_EQ(Run(args), 0) << err.str();
      const auto [left, right] = BlueRows(QImage(QString::fromStdString(Out("d.png"))));
      ASSERT_GE(left, 0);
      ASSERT_GE(right, 0);
      EXPECT_EQ(left > right, c.Upwards) << style << " " << c.Word << " " << left << " " << right;
    }
}

// A window without a row is refused with the data's range; one that overlaps the data is drawn
// as asked, the points only where the data are.
TEST_F(PlotCommand, WindowOutsideTheDataIsRefusedNeverMoved) {
  {
    std::ofstream file(data);
    file << std::setprecision(12);
    for (int i = 0; i < 40; ++i) file << 2455000 + 0.01 * i << " " << 12 + 0.1 * (i % 7) << "\n";
  }
  EXPECT_EQ(Run({"-o", Out("w.png"), "--from", "2455001", "--to", "2455002"}), 1);
  EXPECT_NE(err.str().find("no data from 2455001 to 2455002: the data span 2455000 to 2455000.39"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(fs::exists(Out("w.png")));
  for (const char* style : {"screen", "paper"}) {
    ASSERT_EQ(Run({"-o", Out("w.png"), "--preset", "1", "--color", "--style", style, "--from",
                   "2455000.2", "--to", "2455001.0"}),
              0)
        << err.str();
    const QImage image(QString::fromStdString(Out("w.png")));
    int rightmost = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c(image.pixel(x, y));
        if (c.blue() > 200 && c.red() < 60 && c.green() < 60) rightmost = std::max(rightmost, x);
      }
    // The data end at a quarter of the window.
    EXPECT_GT(rightmost, 0) << style;
    EXPECT_LT(rightmost, image.width() / 3) << style;
  }
}

TEST_F(PlotCommand, PhaseErrorBarsBinnedMeansAndPeriodogram) {
  // Channel 2 of the fixture takes negative values: no errors.
  EXPECT_EQ(Run({"-o", Out("e.png"), "--error-bars"}), 1);
  EXPECT_NE(err.str().find("No channel holds errors"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"-o", Out("b.png"), "--style", "paper", "--binned", "10"}), 2);
  EXPECT_EQ(Run({"-o", Out("b.png"), "--phase", "0.07", "--epoch", "2455000", "--binned", "10"}),
            2);  // the export's style has no binned means
  ASSERT_EQ(Run({"-o", Out("b.png"), "--size", "400x300", "--style", "paper", "--phase", "0.07",
                 "--epoch", "2455000", "--binned", "10", "--color"}),
            0)
      << err.str();
  // The means in red over the blue points.
  const QImage binned(QString::fromStdString(Out("b.png")));
  int red = 0;
  for (int y = 0; y < binned.height(); ++y)
    for (int x = 0; x < binned.width(); ++x) red += QColor(binned.pixel(x, y)) == QColor(255, 0, 0);
  EXPECT_GT(red, 10 * 4);

  const std::string periodogram = Out("s.p.dat");
  {
    std::ofstream file(periodogram);
    for (int i = 1; i <= 200; ++i) file << 0.1 * i << " " << 0.5 + 0.4 * std::cos(0.3 * i) << "\n";
  }
  out.str({});
  err.str({});
  ASSERT_EQ(RunBatch({"plot", "--periodogram", periodogram, "-o", Out("p.png"), "--width", "88mm",
                      "--style", "paper"},
                     out, err),
            0)
      << err.str();
  EXPECT_EQ(QImageReader(QString::fromStdString(Out("p.png"))).size(), QSize(1039, 779));
  // A spectrum file has the same form; its picture differs by its value title only.
  ASSERT_EQ(RunBatch({"plot", "--spectrum", periodogram, "-o", Out("s.png"), "--width", "88mm",
                      "--style", "paper"},
                     out, err),
            0)
      << err.str();
  const QImage theta(QString::fromStdString(Out("p.png")));
  const QImage amplitude(QString::fromStdString(Out("s.png")));
  ASSERT_EQ(theta.size(), amplitude.size());
  int differ = 0, differLeft = 0;
  for (int y = 0; y < theta.height(); ++y)
    for (int x = 0; x < theta.width(); ++x)
      if (theta.pixel(x, y) != amplitude.pixel(x, y)) {
        ++differ;
        differLeft += x < 60;
      }
  EXPECT_GT(differ, 0);
  EXPECT_EQ(differ, differLeft);  // only in the upright title at the left edge
  // By period the curve runs the other way: the picture is another one of the same size.
  ASSERT_EQ(RunBatch({"plot", "--periodogram", periodogram, "--by-period", "-o", Out("t.png"),
                      "--width", "88mm", "--style", "paper"},
                     out, err),
            0)
      << err.str();
  const QImage byPeriod(QString::fromStdString(Out("t.png")));
  ASSERT_EQ(byPeriod.size(), theta.size());
  EXPECT_NE(byPeriod, theta);
  EXPECT_EQ(RunBatch({"plot", "--spectrum", periodogram, "--periodogram", periodogram, "-o",
                      Out("q.png")},
                     out, err),
            2);
  EXPECT_EQ(RunBatch({"plot", "--periodogram", data + ".none", "-o", Out("q.png")}, out, err), 1);
  EXPECT_EQ(RunBatch({"plot", data, "--periodogram", periodogram, "-o", Out("q.png")}, out, err),
            2);
}

}  // namespace
}  // namespace zet::cli
#endif
