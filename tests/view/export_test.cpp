#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "view/all_in_one_renderer.h"
#include "view/export_layout.h"
#include "view/export_renderer.h"
#include "view/export_settings.h"
#include "view/key_moves.h"
#include "view/pictures_renderer.h"
#include "view_test_support.h"

namespace zet::view {
namespace {

// QColor built from a pixel value ignores its alpha, so the result compares equal to the opaque
// colour constants whatever the image format.
QColor PixelAt(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}

// Fields are read in the order height, width, radius, pen, symbol size, and reading stops at the
// first bad one. Fields before it are already taken over and later ones keep their current values
// even when they are good: a radius of "2.5" leaves 600 x 800 in force but the pen at 2, not the
// typed 3.
TEST(ExportFields, AcceptedOrStoppedAtTheFirstBadField) {
  struct Case {
    const char* Name;
    ExportFields Fields;
    int RefusedAt;  // -1: accepted
    int Height, Width, Radius, Pen, Symbol;
  };
  const ExportSettings current;  // 1400 x 1957, radius 0, pen 2, symbol 80
  const Case cases[] = {
      {"all whole", {"600", "800", "2", "3", "25", "1"}, -1, 600, 800, 2, 3, 25},
      {"blanks around", {" 600 ", "800", "2", "0", "25", "1"}, -1, 600, 800, 2, 0, 25},
      {"height not whole", {"6x0", "800", "2", "3", "25", "1"}, 0, 1400, 1957, 0, 2, 80},
      {"radius not whole keeps the sides",
       {"600", "800", "2.5", "3", "25", "1"},
       2,
       600,
       800,
       0,
       2,
       80},
      {"side too small", {"15", "800", "2", "3", "25", "1"}, 0, 1400, 1957, 0, 2, 80},
      {"side too large", {"600", "20001", "2", "3", "25", "1"}, 1, 600, 1957, 0, 2, 80},
      {"largest sides", {"20000", "20000", "2", "3", "25", "1"}, -1, 20000, 20000, 2, 3, 25},
      {"symbol empty", {"600", "800", "2", "3", "", "1"}, 4, 600, 800, 2, 3, 80},
  };
  for (const Case& c : cases) {
    const auto result = ParseExportFields(c.Fields, current);
    const ExportSettings* s = std::get_if<ExportSettings>(&result);
    const ExportRefusal* refusal = std::get_if<ExportRefusal>(&result);
    if (c.RefusedAt < 0) {
      ASSERT_NE(s, nullptr) << c.Name;
    } else {
      ASSERT_NE(refusal, nullptr) << c.Name;
      EXPECT_EQ(refusal->Field, c.RefusedAt) << c.Name;
      // A refusal carries the settings as far as they were read, so the same checks below cover
      // accepted and refused input.
      s = &refusal->Partial;
    }
    EXPECT_EQ(s->ExportHeight, c.Height) << c.Name;
    EXPECT_EQ(s->ExportWidth, c.Width) << c.Name;
    EXPECT_EQ(s->ExportRadius, c.Radius) << c.Name;
    EXPECT_EQ(s->ExportPenWidth, c.Pen) << c.Name;
    EXPECT_EQ(s->ExportSymbolSize, c.Symbol) << c.Name;
  }
}

// The line size is the lenient field: "1.5" does not refuse the form but falls back to 2, while a
// whole number such as "3" is used as typed.
TEST(ExportFields, LineSizeNotWholeGivesTwoAndColourIsTaken) {
  ExportFields fields{"600", "800", "2", "3", "25", "1.5", true};
  auto s = std::get<ExportSettings>(ParseExportFields(fields, ExportSettings{}));
  EXPECT_EQ(s.FrameWidth, 2);
  EXPECT_TRUE(s.Colour);
  fields.LineSize = "3";
  EXPECT_EQ(std::get<ExportSettings>(ParseExportFields(fields, ExportSettings{})).FrameWidth, 3);
}

TEST(ExportFields, PresetsWriteTheirNumbersFirstAndLastLeaveThem) {
  ExportFields fields = InitialExportFields();
  EXPECT_EQ(fields.Width, "1957");
  EXPECT_EQ(fields.Height, "1400");
  EXPECT_EQ(fields.Radius, "2");
  EXPECT_EQ(fields.PenWidth, "2");
  EXPECT_EQ(fields.SymbolSize, "80");
  EXPECT_EQ(fields.LineSize, "1");
  // The form opens with radius 2 although default settings hold 0, so the two sets of defaults
  // must not be taken for one another.
  EXPECT_EQ(ExportSettings{}.ExportRadius, 0);
  ApplyPreset(fields, 4);
  EXPECT_EQ(fields.Width, "4200");
  EXPECT_EQ(fields.Height, "3150");
  EXPECT_EQ(fields.Radius, "5");
  EXPECT_EQ(fields.PenWidth, "5");
  EXPECT_EQ(fields.SymbolSize, "72");
  EXPECT_STREQ(ExportPresets[4].Name, "4200 * 3150 (For two columns)");
  // These two presets carry no numbers of their own, so the fields keep what preset 4 wrote.
  for (int preset : {DisplayPreset, UserPreset}) {
    ExportFields kept = fields;
    ApplyPreset(kept, preset);
    EXPECT_EQ(kept.Width, "4200") << preset;
    EXPECT_EQ(kept.SymbolSize, "72") << preset;
  }
}

// A .jpg inside the name is enough to leave it alone, as "a.jpg.old" shows; another extension is
// not replaced but gets .jpg added after it.
TEST(ExportFileName, JpegNamesAsTypedOrWithJpgAppended) {
  const std::pair<const char*, const char*> cases[] = {
      {"curve", "curve.jpg"},         {"curve.jpeg", "curve.jpeg"}, {"a.jpg.old", "a.jpg.old"},
      {"dir/x.png", "dir/x.png.jpg"}, {"x.jpg", "x.jpg"},
  };
  for (const auto& [typed, used] : cases) EXPECT_EQ(JpegFileName(typed), used) << typed;
}

TEST(ExportTickLabels, PaddedToTheDigitsOfTheWindow) {
  struct Case {
    Real Value, Step, End;
    const char* Text;
  };
  const Case cases[] = {
      {9.6L, 0.05L, 10.3L, "09.6"},        {9.8L, 0.05L, 10.3L, "09.8"},
      {10, 0.05L, 10.3L, "10.0"},          {10.2L, 0.05L, 10.3L, "10.2"},
      {0.6L, 0.05L, 1.3L, "0.6"},          {1, 0.05L, 1.3L, "1.0"},
      {2450000, 0.5L, 2450010, "2450000"}, {12.25L, 0.005L, 12.3L, "12.25"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExportTickLabel(c.Value, c.Step, c.End), c.Text) << c.Text;
}

TEST(ExportTicks, TheAllInOneExportStartsAtARoundedIndexOneLowerBelowZero) {
  struct Case {
    Real Index;
    Real Stacked, AllInOne;
  };
  const Case cases[] = {
      {-0.433L, 0, 0}, {0.3L, 0, 1},    {0.1L, 0, 0},   {3.2L, 3, 4},
      {-4.5L, -4, -4}, {-4.9L, -4, -5}, {-1.5L, -1, 0}, {-2.1L, -2, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExportFirstTickIndex(PictureKind::Stacked, c.Index), c.Stacked) << c.Index;
    EXPECT_EQ(ExportFirstTickIndex(PictureKind::AllInOne, c.Index), c.AllInOne) << c.Index;
  }
}

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Fill(table, testing::TwoChannelRows());
    view = testing::LoadedView(table);
    LocateWindow(view, table);
    inputs.Settings.ExportWidth = 300;
    inputs.Settings.ExportHeight = 240;
    inputs.Settings.ExportSymbolSize = 20;  // m = 5, left margin 60
    inputs.Settings.ExportRadius = 3;
    inputs.Settings.ExportPenWidth = 3;
    inputs.Channel.Symbol.DrawingColour = {0, 128, 0};
  }
  QImage Render() { return RenderExport(view, table, inputs); }
  PictureLayout Layout() const { return LayOutExport(view, table, inputs.Settings, inputs.Kind); }
  table::ObservationTable table;
  ViewState view;
  ExportInputs inputs;
};

TEST_F(Export, GeometryOfThePresetAndTheShrinkingStack) {
  inputs.Settings.ExportWidth = 4200;
  inputs.Settings.ExportHeight = 3150;
  inputs.Settings.ExportSymbolSize = 72;
  inputs.Settings.ExportRadius = 5;
  const PictureLayout layout = Layout();
  // The margins follow the symbol size: three times 72 on the left, and a quarter of it, 18, as
  // the tick length m. The fixture's size of 20 gives 60 and 5 in the same way.
  EXPECT_EQ(layout.PlotLeft, 216);
  EXPECT_EQ(layout.PlotRight, 4200 - 18 - 4);
  EXPECT_EQ(layout.LeftFrame, 216 - 18);
  EXPECT_EQ(layout.PanelTop[0], 5 + 18 + 5);
  const int limit = 3150 - 40 - 48;
  EXPECT_LE(layout.PanelTop[2], limit);
  // Shrunk by 0.999 steps: one step fewer would end below the limit.
  const Real larger = layout.PixelsPerValue / 0.999L;
  // The stack is rebuilt by hand at the scale one step earlier. The channels span 2 and 3 units,
  // each panel height is truncated by itself, and 5 pixels are added per panel, so the sum has to
  // follow the same order to hit the same pixel.
  const int end = layout.PanelTop[0] + static_cast<int>(std::trunc(2 * larger)) + 5 +
                  static_cast<int>(std::trunc(3 * larger)) + 5;
  EXPECT_GT(end, limit);
  EXPECT_EQ(layout.AxisTop[2], layout.PanelTop[1] + 5);
}

TEST_F(Export, FrameBarsBandsAndTicks) {
  const QImage image = Render();
  ASSERT_EQ(image.size(), QSize(300, 240));
  const PictureLayout layout = Layout();
  const int middle = (layout.PanelTop[0] + layout.PanelTop[1]) / 2;
  for (int x : {layout.LeftFrame, layout.RightFrame}) {
    // The bars are three pixels wide and centred on the frame position, so the second pixel to
    // either side is white again.
    for (int dx : {-1, 0, 1}) EXPECT_EQ(PixelAt(image, x + dx, middle), BlackColour) << x + dx;
    EXPECT_EQ(PixelAt(image, x - 2, middle), WhiteColour) << x;
    EXPECT_EQ(PixelAt(image, x + 2, middle), WhiteColour) << x;
  }
  // Three-line bands: at the top, between the panels and at the bottom.
  const int top = layout.PlotTop - 3 - 5 - 1;
  const int bottom = layout.PlotBottom + 3 + 5 - 1;
  // Between two samples and two ticks: the lowest values' dots lie on the band between the panels.
  const int x = XOfTime(layout, 5.25L);
  // Here y0 is the lowest row of a band, and the loop walks upwards through its three rows; the
  // rows just below and just above must be white.
  for (int y0 : {top, layout.PanelTop[1] - 1, bottom}) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelAt(image, x, y0 - i), BlackColour) << y0 - i;
    EXPECT_EQ(PixelAt(image, x, y0 + 1), WhiteColour) << y0;
    EXPECT_EQ(PixelAt(image, x, y0 - 3), WhiteColour) << y0;
  }
  // The window 0..10 has a tick every 0.5, a long one (m = 5) every 2 units: at t = 4.
  const int tx = static_cast<int>(std::trunc(layout.PlotLeft + 4 * layout.PixelsPerTime));
  EXPECT_EQ(PixelAt(image, tx, top + 4), BlackColour);
  EXPECT_EQ(PixelAt(image, tx, top + 6), WhiteColour);
  // Ticks are numbered in half units: t = 4 is number 8, a multiple of 4 and therefore long, while
  // 4.5 is number 9 and short.
  const int shortX = static_cast<int>(std::trunc(layout.PlotLeft + 4.5L * layout.PixelsPerTime));
  EXPECT_EQ(PixelAt(image, shortX, top + 2), BlackColour);
  EXPECT_EQ(PixelAt(image, shortX, top + 4), WhiteColour);
}

TEST_F(Export, DotsOfTheExportRadiusInTheColourOfTheSwitch) {
  table.ChannelMark[1] = true;
  const PictureLayout layout = Layout();
  // Row 1: t = 0 and channel 1 at 10 (t % 3 = 0 also at t = 3, 6, 9; t = 0 stands alone at left).
  const int x = XOfTime(layout, 0);
  const int y = YOfValue(layout, 1, 10);
  // The layout is taken once before the loop because the colour switch changes how the dots are
  // painted, not where they lie. With the switch off, even the marked channel loses its blue.
  for (bool colour : {false, true}) {
    inputs.Settings.Colour = colour;
    const QImage image = Render();
    const QColor expected = colour ? BlueColour : QColor(0, 128, 0);
    EXPECT_EQ(PixelAt(image, x, y), expected) << colour;
    EXPECT_EQ(PixelAt(image, x + 2, y), expected) << colour;
    EXPECT_EQ(PixelAt(image, x, y - 2), expected) << colour;
    EXPECT_EQ(PixelAt(image, x + 5, y), WhiteColour) << colour;
    // The unmarked channel 2 takes the drawing colour either way.
    const int y2 = YOfValue(layout, 2, -1);
    EXPECT_EQ(PixelAt(image, x, y2), QColor(0, 128, 0)) << colour;
  }
}

// Each panel's lowest values lie on the band below it (the last panel's on the plot bottom):
// their dots must still be drawn whole, not clipped away with the panel above the band.
TEST_F(Export, DotsOfEachPanelsLowestValuesAreDrawnWhole) {
  const PictureLayout layout = Layout();
  const QImage image = Render();
  // Larger values are drawn lower, so these are the maxima: 12 at t = 2 for channel 1 and 2 at t =
  // 3 for channel 2. Times start at 0 and rows at 1, hence the row is the time plus one.
  const struct {
    int Channel;
    Real Time;  // a row holding the channel's value drawn lowest
  } cases[] = {{1, 2}, {2, 3}};
  for (const auto& c : cases) {
    const Real value = table.Channels[c.Channel].Value[static_cast<int>(c.Time) + 1];
    const int x = XOfTime(layout, c.Time);
    const int y = YOfValue(layout, c.Channel, value);
    // Confirms that the dot's centre really reaches the edge of the next panel; otherwise the
    // pixel checks below would pass even with clipping at that edge.
    ASSERT_GE(y, layout.PanelTop[c.Channel]) << c.Channel;
    EXPECT_EQ(PixelAt(image, x, y + 2), QColor(0, 128, 0)) << c.Channel;
    EXPECT_EQ(PixelAt(image, x + 5, y + 2), WhiteColour) << c.Channel;
  }
}

TEST_F(Export, ZeroLineYellowOnlyWithColourInThePenWidth) {
  const PictureLayout layout = Layout();
  const int zero = YOfValue(layout, 2, 0);
  const int x = (XOfTime(layout, 4) + XOfTime(layout, 5)) / 2;  // between points
  struct Case {
    bool Colour;
    int Pen;
    QColor Line;
    bool Thick;
  };
  const Case cases[] = {
      {true, 3, YellowColour, true},
      {false, 3, QColor(0, 128, 0), true},
      {true, 0, YellowColour, false},  // zero width: one pixel
  };
  // A pen of 3 covers the row above and the row below the zero line, so zero + 1 has the line's
  // colour. Qt draws a pen of width 0 one pixel wide, which leaves that row in another colour.
  for (const Case& c : cases) {
    inputs.Settings.Colour = c.Colour;
    inputs.Settings.ExportPenWidth = c.Pen;
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, x, zero), c.Line) << c.Pen;
    EXPECT_EQ(PixelAt(image, x, zero + 1) == c.Line, c.Thick) << c.Pen;
    EXPECT_EQ(PixelAt(image, x, zero + 3), WhiteColour) << c.Pen;
  }
}

TEST_F(Export, NoCursorAndTheScreenPictureDrawnAsBefore) {
  PictureBuffers buffers;
  PictureInputs screen;
  ASSERT_TRUE(Pictures(buffers, view, table, screen, QSize(400, 330)).Drawn);
  const QImage before = buffers.Picture.copy();
  const PictureLayout layoutBefore = buffers.Layout;
  const QImage exported = Render();
  ASSERT_TRUE(Pictures(buffers, view, table, screen, QSize(400, 330)).Drawn);
  EXPECT_EQ(buffers.Picture, before);
  EXPECT_EQ(buffers.Layout.PixelsPerValue, layoutBefore.PixelsPerValue);
  EXPECT_EQ(buffers.Layout.PlotLeft, layoutBefore.PlotLeft);
  for (int y = 0; y < exported.height(); ++y)
    for (int x = 0; x < exported.width(); ++x)
      ASSERT_NE(PixelAt(exported, x, y), RedColour) << x << "," << y;
}

// The export says how far its points are, channel by channel, and stops where it is told to: the
// picture then lacks the channels not drawn yet, and is the same as before when it goes on.
TEST_F(Export, ProgressCountsTheChannelsAndAStopLeavesTheRestUndrawn) {
  for (PictureKind kind : {PictureKind::Stacked, PictureKind::AllInOne}) {
    SCOPED_TRACE(kind == PictureKind::Stacked ? "stacked" : "all in one");
    inputs.Kind = kind;
    inputs.Progress = {};
    const QImage full = Render();
    std::vector<std::pair<int, int>> told;
    inputs.Progress = [&](int done, int total) {
      told.emplace_back(done, total);
      return true;
    };
    EXPECT_EQ(Render(), full);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    told.clear();
    inputs.Progress = [&](int done, int total) {
      told.emplace_back(done, total);
      return false;
    };
    const QImage stopped = Render();
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_NE(stopped, full);
  }
}

// The all-in-one export of the same table: both channels on the common range -1 .. 12.
TEST_F(Export, AllInOneIsOnePanelShrunkByHundredthsThenSpreadOverIt) {
  inputs.Kind = PictureKind::AllInOne;
  const PictureLayout layout = Layout();
  EXPECT_EQ(layout.Kind, PictureKind::AllInOne);
  EXPECT_EQ(layout.PlotTop, 3 + 5 + 5);
  // Ylim = 240 - 40 - 13 = 187; 226 / 13 pixels per unit shrunk 28 times by 0.99 gives a panel of
  // trunc(13 * 13.12) = 170 (27 times: 172, ending at 188), so the panel ends at 13 + 3 + 170.
  EXPECT_EQ(layout.PlotBottom, 186);
  // After the shrinking, the 13 units are spread again over the rows from 16 to 183, that is from
  // one radius below the panel's top at 13 to one radius above its bottom at 186: 183 - 16 = 167.
  EXPECT_NEAR(static_cast<double>(layout.PixelsPerValue), 167.0 / 13, 1e-12);
  EXPECT_EQ(YOfValue(layout, 2, -1), 16);  // the lowest value R below the top
  EXPECT_EQ(YOfValue(layout, 1, 12), 183);
  // On the common axis a value has one height whichever channel it belongs to.
  EXPECT_EQ(YOfValue(layout, 1, 1), YOfValue(layout, 2, 1));
}

TEST_F(Export, AllInOneFrameHasTheTwoBandsAndNoSeparator) {
  const PictureLayout stacked = Layout();
  const int separator = stacked.PanelTop[1] - 2;
  const int x = XOfTime(stacked, 4.25L);  // between the points and between the ticks
  // The stacked picture comes first to prove that this pixel lies on a separator; without that,
  // finding it white in the all-in-one picture at the end would show nothing.
  EXPECT_EQ(PixelAt(Render(), x, separator), BlackColour);
  inputs.Kind = PictureKind::AllInOne;
  const QImage image = Render();
  const PictureLayout layout = Layout();
  const int middle = (layout.PlotTop + layout.PlotBottom) / 2;
  for (int frame : {layout.LeftFrame, layout.RightFrame}) {
    for (int dx : {-1, 0, 1}) EXPECT_EQ(PixelAt(image, frame + dx, middle), BlackColour) << frame;
    EXPECT_EQ(PixelAt(image, frame + 2, middle), WhiteColour) << frame;
  }
  for (int y0 : {layout.PlotTop - 3 - 5 - 1, layout.PlotBottom + 3 + 5 - 1}) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelAt(image, x, y0 - i), BlackColour) << y0 - i;
    EXPECT_EQ(PixelAt(image, x, y0 + 1), WhiteColour) << y0;
    EXPECT_EQ(PixelAt(image, x, y0 - 3), WhiteColour) << y0;
  }
  EXPECT_EQ(PixelAt(image, x, separator), WhiteColour);
}

TEST_F(Export, AllInOneDrawsTheChannelsInOnePanelInTheColoursOfTheSwitch) {
  table.ChannelMark[1] = true;
  inputs.Kind = PictureKind::AllInOne;
  const PictureLayout layout = Layout();
  const QColor drawing(0, 128, 0);
  // Row 1 (t = 0): channel 1 at 10, channel 2 at -1, both on the one axis.
  const int x = XOfTime(layout, 0);
  const int y1 = YOfValue(layout, 1, 10), y2 = YOfValue(layout, 2, -1);
  struct Case {
    bool Colour;
    int Cursor;
    QColor One, Two;
  };
  // With colour on, mark and cursor together choose the colour: marked is blue, or purple under
  // the cursor; unmarked is the drawing colour, or magenta under the cursor. With colour off
  // neither counts.
  const Case cases[] = {
      {false, 1, drawing, drawing},
      {true, 1, PurpleColour, drawing},      // the marked cursor channel
      {true, 2, BlueColour, MagentaColour},  // the unmarked cursor channel
  };
  for (const Case& c : cases) {
    inputs.Settings.Colour = c.Colour;
    view.CursorChannel = c.Cursor;
    const QImage image = Render();
    EXPECT_EQ(PixelAt(image, x, y1), c.One) << c.Colour << c.Cursor;
    EXPECT_EQ(PixelAt(image, x + 3, y1), c.One) << c.Colour << c.Cursor;  // a dot of radius 3
    EXPECT_EQ(PixelAt(image, x + 5, y1), WhiteColour) << c.Colour << c.Cursor;
    EXPECT_EQ(PixelAt(image, x, y2), c.Two) << c.Colour << c.Cursor;
    // The dot at the top of the common range (t = 2, channel 1 at 12) is drawn whole.
    EXPECT_EQ(PixelAt(image, XOfTime(layout, 2), YOfValue(layout, 1, 12) + 3), c.One) << c.Cursor;
  }
}

TEST_F(Export, AllInOneDrawsTheCursorChannelLastAndThePhaseCyclesOnlyWithColour) {
  // Both channels at the same values: the cursor channel's dot lies on top.
  testing::Fill(table, {{0, {5, 5}}, {0.5L, {6, 6}}, {1, {7, 7}}});
  view = testing::LoadedView(table);
  LocateWindow(view, table);
  table.ChannelMark[1] = true;
  inputs.Kind = PictureKind::AllInOne;
  inputs.Settings.Colour = true;
  const PictureLayout layout = Layout();
  auto at = [&](const QImage& image, Real t, Real v) {
    return PixelAt(image, XOfTime(layout, t), YOfValue(layout, 1, v));
  };
  view.CursorChannel = 2;
  EXPECT_EQ(at(Render(), 0, 5), MagentaColour);
  view.CursorChannel = 1;
  EXPECT_EQ(at(Render(), 0, 5), PurpleColour);

  // In the phase picture rows of cycles 0, 1 and 2 after T0 are blue, red and green.
  view.PhaseCurveOn = true;
  inputs.AllInOne.T0 = 0;
  inputs.AllInOne.P = 1;
  const Real real[] = {0.2L, 1.1L, 2.3L};
  for (int r = 1; r <= 3; ++r) table.SavedTime[r] = real[r - 1];
  const QImage coloured = Render();
  EXPECT_EQ(at(coloured, 0, 5), BlueColour);
  EXPECT_EQ(at(coloured, 0.5L, 6), RedColour);
  EXPECT_EQ(at(coloured, 1, 7), GreenColour);
  inputs.Settings.Colour = false;
  const QImage plain = Render();
  for (const auto& [t, v] : {std::pair<Real, Real>{0, 5}, {0.5L, 6}, {1, 7}})
    EXPECT_EQ(at(plain, t, v), QColor(0, 128, 0)) << static_cast<double>(t);
}

TEST_F(Export, AllInOneWritesPhaseUnderThePanelInThePhasePicture) {
  inputs.Kind = PictureKind::AllInOne;
  // "Phase" from x = (4W - 8F) div 8 + 44 = 174, y = H - F - 13 = 207; rows from 212 on lie below
  // the tick labels.
  auto inked = [](const QImage& image) {
    int n = 0;
    for (int y = 212; y < 228; ++y)
      for (int x = 174; x < 216; ++x) n += PixelAt(image, x, y) != WhiteColour;
    return n;
  };
  // The empty count first shows that tick labels and frame do not reach into the rectangle, so
  // later ink there must be the word. The threshold of 20 is loose because the exact number of
  // pixels depends on the font.
  EXPECT_EQ(inked(Render()), 0);
  view.PhaseCurveOn = true;
  EXPECT_GT(inked(Render()), 20);
  // The phase switch stays on, so the kind of picture alone makes the word disappear.
  inputs.Kind = PictureKind::Stacked;  // the stack has no such word
  EXPECT_EQ(inked(Render()), 0);
}

// After a zoom to a value range (Alt+K) most values lie outside their panel's range: channel 1's
// values 11 just below its panel, channel 2's all above its panel. None may be painted in the other
// panel, on screen or in the export; the values in range are still drawn.
TEST(PanelClipping, NoPointOfAPanelIsPaintedInTheNeighbouringPanelAfterAZoom) {
  for (const bool exported : {false, true}) {
    table::ObservationTable table;
    testing::Fill(table, testing::TwoChannelRows());
    ViewState view = testing::LoadedView(table);
    LocateWindow(view, table);
    view.Selection = {true, 0, 10, 9.9L, 10.97L};
    ASSERT_EQ(ZoomToSelectionRectangle(view, table), KeyEffect::Redraw);
    QImage image;
    PictureLayout layout;
    QColor first, second;  // the colours of channels 1 and 2
    if (exported) {
      ExportInputs inputs;
      inputs.Settings.ExportWidth = 300;
      inputs.Settings.ExportHeight = 240;
      inputs.Settings.ExportSymbolSize = 20;
      inputs.Settings.ExportRadius = 3;
      inputs.Settings.Colour = true;
      inputs.Channel.Symbol.DrawingColour = {0, 128, 0};
      table.ChannelMark[1] = true;
      image = RenderExport(view, table, inputs);
      layout = LayOutExport(view, table, inputs.Settings, inputs.Kind);
      first = BlueColour;
      second = QColor(0, 128, 0);
    } else {
      table.ChannelMark[2] = true;
      PictureBuffers buffers;
      PictureInputs inputs;
      ASSERT_TRUE(Pictures(buffers, view, table, inputs, QSize(400, 330)).Drawn);
      image = buffers.Picture;
      layout = buffers.Layout;
      first = DarkRedColour;  // the cursor channel
      second = BlueColour;
    }
    // Panel 1's rows above the separator, panel 2's rows below its axis top.
    auto count = [&](int top, int bottom, const QColor& colour) {
      int n = 0;
      for (int y = top; y <= bottom; ++y)
        for (int x = layout.PlotLeft + 5; x < layout.PlotRight - 5; ++x)
          n += PixelAt(image, x, y) == colour;
      return n;
    };
    const int firstTop = layout.AxisTop[1], firstBottom = layout.PanelTop[1] - 4;
    const int secondTop = layout.AxisTop[2] + 1, secondBottom = layout.PanelTop[2] - 4;
    EXPECT_EQ(count(secondTop, secondBottom, first), 0) << exported;
    EXPECT_EQ(count(firstTop, firstBottom, second), 0) << exported;
    EXPECT_GT(count(firstTop, firstBottom, first), 0) << exported;  // the values 10 of channel 1
  }
}

}  // namespace
}  // namespace zet::view
