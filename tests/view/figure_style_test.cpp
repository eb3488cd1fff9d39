#include "view/figure_style.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace zet::view {
namespace {

TEST(FigureStyle, FormatByExtensionAndUnknownOnesRefused) {
  const struct {
    const char* Name;
    std::optional<FigureFormat> Format;
  } cases[] = {
      {"a.jpg", FigureFormat::Jpeg},
      {"a.JPEG", FigureFormat::Jpeg},
      {"dir.x/a.png", FigureFormat::Png},
      {"a.pdf", FigureFormat::Pdf},
      {"a.Svg", FigureFormat::Svg},
      {"a.gif", std::nullopt},
      {"a", std::nullopt},
      {"dir.png/a", std::nullopt},
      {"a.png.bak", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FigureFormatOf(c.Name), c.Format) << c.Name;
}

TEST(FigureStyle, PrintedLengthsInPixels) {
  const struct {
    const char* Text;
    int Dpi;
    std::optional<int> Pixels;
  } cases[] = {
      {"88mm", 300, 1039},
      {"180mm", 300, 2126},
      {"180 mm", 600, 4252},
      {"8.8cm", 300, 1039},
      {"3.5in", 300, 1050},
      {"1200px", 300, 1200},
      {"1200", 72, 1200},
      {"15px", 300, std::nullopt},
      {"20001", 300, std::nullopt},
      {"88pt", 300, std::nullopt},
      {"mm", 300, std::nullopt},
      {"-88mm", 300, std::nullopt},
      {"2000mm", 300, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFigureLength(c.Text, c.Dpi), c.Pixels) << c.Text;
}

TEST(FigureStyle, DirectionAndTitlesByTheKindOfValues) {
  const struct {
    table::ValueKind Kind;
    const char* Word;
    DataMode Mode;
    ValueNature Nature;
    const char* Title;
  } cases[] = {
      {table::ValueKind::Unknown, "V", DataMode::OriginalData, ValueNature::Magnitude, "V (mag)"},
      {table::ValueKind::Unknown, "C1", DataMode::OriginalData, ValueNature::Magnitude, "mag"},
      {table::ValueKind::Unknown, "V", DataMode::Differencies, ValueNature::Magnitude, "Delta mag"},
      {table::ValueKind::Unknown, "dmag", DataMode::OriginalData, ValueNature::Magnitude,
       "Delta mag"},
      {table::ValueKind::Unknown, "flux(e-/s)", DataMode::OriginalData, ValueNature::Flux,
       "Flux (e-/s)"},
      {table::ValueKind::Flux, "PDCSAP_FLUX", DataMode::OriginalData, ValueNature::Flux,
       "Flux (e-/s)"},
      {table::ValueKind::Flux, "rel", DataMode::OriginalData, ValueNature::Flux, "Flux"},
      {table::ValueKind::Unknown, "counts", DataMode::OriginalData, ValueNature::Flux, "Flux"},
      {table::ValueKind::Unknown, "Intensity", DataMode::OriginalData, ValueNature::Intensity,
       "Intensity"},
      // The table's kind decides over the word.
      {table::ValueKind::Magnitude, "flux", DataMode::OriginalData, ValueNature::Magnitude, "mag"},
  };
  for (const auto& c : cases) {
    table::ObservationTable table;
    testing::Fill(table, testing::TwoChannelRows());
    table.Values = c.Kind;
    table.HeaderWord = {c.Word, c.Word};
    ViewState view = testing::LoadedView(table);
    view.Mode = c.Mode;
    EXPECT_EQ(NatureOf(view, table, 1), c.Nature) << c.Word;
    EXPECT_EQ(GrowsUpwards(NatureOf(view, table, 1)), c.Nature != ValueNature::Magnitude);
    EXPECT_EQ(ValueAxisTitle(view, table, 1), c.Title) << c.Word;
  }
}

TEST(FigureStyle, OneTitleForChannelsOfDifferentNames) {
  table::ObservationTable table;
  testing::Fill(table, testing::TwoChannelRows());
  ViewState view = testing::LoadedView(table);
  table.HeaderWord = {"V", "V"};
  EXPECT_EQ(CommonValueTitle(view, table, 2), "V (mag)");
  table.HeaderWord = {"V", "C1"};
  EXPECT_EQ(CommonValueTitle(view, table, 2), "mag");
  EXPECT_EQ(CommonValueTitle(view, table, 1), "V (mag)");
  table.Values = table::ValueKind::Flux;
  EXPECT_EQ(CommonValueTitle(view, table, 2), "Flux");
  table.HeaderWord = {"flux(e-/s)", "flux(e-/s)"};
  EXPECT_EQ(CommonValueTitle(view, table, 2), "Flux (e-/s)");
}

TEST(FigureStyle, TimeTitleAndPanelNames) {
  table::ObservationTable table;
  testing::Fill(table, testing::TwoChannelRows());
  const ViewState view = testing::LoadedView(table);
  EXPECT_EQ(TimeAxisTitle(table, false), "Time (d)");
  EXPECT_EQ(TimeAxisTitle(table, true), "Phase");
  table.Times = {table::TimeStandard::Tdb, table::TimeReference::Barycentric, 2457000};
  EXPECT_EQ(TimeAxisTitle(table, false), "BJD_TDB - 2457000");
  // The caption where the file named no column, the header word where it did.
  EXPECT_EQ(PanelName(view, table, 2), "star2.dat  0");
  table.HeaderWord = {"V", "C1"};
  EXPECT_EQ(PanelName(view, table, 2), "C1");
  table.ChannelCaption.clear();
  table.HeaderWord.clear();
  EXPECT_EQ(PanelName(view, table, 1), "Channel 1");
}

TEST(FigureStyle, PaperScaleFollowsTheResolution) {
  EXPECT_EQ(PaperScaleFor(300).TextPixels, 33);   // 8 pt
  EXPECT_EQ(PaperScaleFor(300).SymbolRadius, 4);  // 0.3 mm
  EXPECT_EQ(PaperScaleFor(300).LineWidth, 2);     // 0.18 mm
  EXPECT_EQ(PaperScaleFor(600).TextPixels, 67);
  EXPECT_EQ(PaperScaleFor(50).LineWidth, 1);
  EXPECT_EQ(PageWidthDpi(2126), 300);
  EXPECT_EQ(PageWidthDpi(100), MinFigureDpi);
}

}  // namespace
}  // namespace zet::view
