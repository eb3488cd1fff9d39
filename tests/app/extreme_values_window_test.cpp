// Files holding values near the limits of the extended type, opened in the real window: the
// picture is drawn, the window stays usable, and what is not drawn is said in the status.
#include <QImage>
#include <cmath>
#include <ostream>

#include "app/key_test_support.h"

namespace zet::app::testing {
namespace {

struct ExtremeFile {
  const char* Name;
  const char* Text;
  const char* Note;  // the status note after the first drawing
  const char* Fit;   // what key P says ("" when it fits)
};

std::ostream& operator<<(std::ostream& out, const ExtremeFile& f) {
  return out << f.Name;
}

// Six rows each, so that the fit of key P (three parameters) has points to spare.
const ExtremeFile ExtremeFiles[] = {
    {"1e4900 among ordinary values",
     "0.1 1.5 3\n0.35 1e4900 3\n0.6 1.7 3\n0.85 1.6 3\n1.2 1.4 3\n1.45 1.5 3\n", "",
     "channel 1 not fitted: non-finite result"},
    {"1e4900 and -1e4930", "0.1 1e4900 1\n0.35 -1e4930 2\n0.6 2 3\n0.85 2 3\n1.2 2 3\n1.45 1 2\n",
     "channel 1: 1 value beyond the drawable range is not drawn",
     "channel 1 not fitted: non-finite result"},
    {"a difference beyond the range",
     "0.1 1.1e4932 0\n0.35 -1.1e4932 1e-4940\n0.6 1 0\n0.85 1 0\n1.2 2 0\n1.45 1 0\n",
     "channel 1: 2 values beyond the drawable range are not drawn",
     "channel 1 not fitted: non-finite result"},
    {"a denormal range",
     "0.1 1e-4940 0\n0.35 0 0\n0.6 1e-4945 0\n0.85 0 0\n1.2 0 0\n1.45 1e-4941 0\n", "", ""},
    {"times at both ends of the range",
     "-1.1e4932 1 2\n-1e4931 2 3\n0 1 2\n1 3 2\n1e4931 2 3\n1.1e4932 3 4\n", "",
     "channel 1 not fitted: times beyond 1E12 in size, or phases beyond 1E13 radians for the "
     "periods"},
};

class ExtremeValuesWindow : public KeyWindowTest,
                            public ::testing::WithParamInterface<ExtremeFile> {};

TEST_P(ExtremeValuesWindow, OpensDrawsAndStaysUsable) {
  Start();
  const QString file = Write("extreme.dat", GetParam().Text);
  OpenThroughMenu(file);
  ASSERT_EQ(Work().Table.RowCount, 6);
  EXPECT_EQ(prompter_.Count("error"), 0);
  EXPECT_TRUE(window_->StatusLineLabel()->text().startsWith("Current point = 1"));
  EXPECT_EQ(window_->NoteLabel()->text(), GetParam().Note);
  EXPECT_FALSE(window_->Picture()->Image().isNull());

  // Commands that rescale, move the window and fit on the same data.
  for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_7, Qt::Key_R, Qt::Key_N, Qt::Key_P})
    Key(key);
  for (ActionId id : {ActionId::ToolZoom, ActionId::ToolUnzoom, ActionId::ToolShiftRight,
                      ActionId::ToolShiftLeft, ActionId::NonReverseYAxis})
    Trigger(id);
  EXPECT_EQ(prompter_.Count("error"), 0);
  const Asked* fit = prompter_.Last("inform");
  const QString expectedFit = GetParam().Fit;
  EXPECT_EQ(fit != nullptr, !expectedFit.isEmpty());
  if (fit != nullptr) {
    EXPECT_EQ(fit->Text, expectedFit);
  }
  const view::PictureLayout& layout = Work().Buffers.Layout;
  EXPECT_TRUE(std::isfinite(layout.PixelsPerTime));
  EXPECT_TRUE(std::isfinite(layout.PixelsPerValue));
  // A fit message never shows a number that is not one.
  for (const char* word : {"inf", "nan", "INF", "NAN"})
    for (const Asked& asked : prompter_.Log)
      EXPECT_FALSE(asked.Text.contains(word)) << asked.Text.toStdString();

  // Still usable: an ordinary file opens and draws after it.
  OpenThroughMenu(WriteStar());
  EXPECT_EQ(Work().Table.RowCount, 10);
  EXPECT_EQ(window_->NoteLabel()->text(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, ExtremeValuesWindow, ::testing::ValuesIn(ExtremeFiles));

}  // namespace
}  // namespace zet::app::testing
