#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/thread_pool.h"
#include "view/channel_renderer.h"

// The points of the channel picture: the style of each channel, the symbol stamps, the direct
// writes into the image and the parallel mapping of big tables.
namespace zet::view {
namespace {

using table::ObservationTable;

// Below this many cells a picture's points are mapped on one thread.
constexpr long ParallelCells = 200000;

// The filled circle of radius s, and for a marked channel the small ellipse inside it.
void DrawSymbolDisc(QPainter& painter, int x, int y, int s, bool marked) {
  painter.drawEllipse(QRect(x - s, y - s, 2 * s, 2 * s));
  if (marked) painter.drawEllipse(QRect(x - 2, y - 1, 4, 2));
}

// How one channel's points look.
struct ChannelStyle {
  QColor PointColour;
  bool Circles = false;
  bool Pixel = false;  // the "point" symbol, in the drawing colour
  bool Lines = false;
  bool Marked = false;
  bool ErrorBars = false;
  const std::vector<double>* Errors = nullptr;
};

ChannelStyle StyleOf(const ViewState& view, const ObservationTable& table, int c,
                     const ChannelPictureInputs& inputs, const PointPens& pens) {
  ChannelStyle style;
  const QColor drawing = ToQColor(inputs.Symbol.DrawingColour);
  style.Marked = table.ChannelMark[c];
  if (pens.Export)
    // No cursor colour; blue (or the phase picture's colour) only with "color".
    style.PointColour = !pens.Colours       ? drawing
                        : view.PhaseCurveOn ? (inputs.PhaseOneColour ? drawing : BlueColour)
                        : style.Marked      ? BlueColour
                                            : drawing;
  else if (view.PhaseCurveOn)
    style.PointColour = inputs.PhaseOneColour ? drawing : BlueColour;
  else if (c == view.CursorChannel)
    style.PointColour = style.Marked ? RedColour : DarkRedColour;
  else
    style.PointColour = style.Marked ? BlueColour : drawing;
  const std::string& name = inputs.Symbol.Name;
  const bool unmarkedLines = view.LinesForUnmarkChannel && !style.Marked;
  style.Pixel = name == "point";
  style.Circles = name.find("circle") != std::string::npos && !unmarkedLines;
  style.Lines = name.find("line") != std::string::npos || unmarkedLines;
  if (table.ErrorPairsOn && static_cast<std::size_t>(c) < table.ErrorValues.size()) {
    style.ErrorBars = true;
    style.Errors = &table.ErrorValues[c];
  }
  return style;
}

// The pixels a symbol disc covers, relative to its centre, as the painter draws them. Aliased
// ellipses on integer rectangles look the same wherever they are drawn, so one drawing serves
// every point of the channel.
std::vector<QPoint> DiscStamp(int s, bool marked) {
  const int half = 2 * s + 4;
  QImage stamp(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32);
  stamp.fill(Qt::transparent);
  {
    QPainter painter(&stamp);
    SetColour(painter, BlackColour);
    DrawSymbolDisc(painter, half, half, s, marked);
  }
  std::vector<QPoint> offsets;
  for (int y = 0; y < stamp.height(); ++y)
    for (int x = 0; x < stamp.width(); ++x)
      if (qAlpha(stamp.pixel(x, y)) != 0) offsets.emplace_back(x - half, y - half);
  return offsets;
}

// The picture's pixels, when the painter writes straight into an image whose pixels can be set
// directly with the same result: a plain 32-bit image, no transform, clip or blending.
QImage* DirectImage(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  if (!image->isDetached() || painter.hasClipping() || !painter.transform().isIdentity() ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.testRenderHint(QPainter::Antialiasing) || image->devicePixelRatio() != 1)
    return nullptr;
  return image;
}

// Marks symbol centres already drawn in the current channel; points inside a margin around the
// picture still touch it, points beyond do not.
class CentreBitmap {
 public:
  CentreBitmap(int width, int height, int margin)
      : width_(width),
        height_(height),
        margin_(margin),
        stride_(width + 2 * margin),
        bits_(static_cast<std::size_t>(stride_) * (height + 2 * margin)) {}
  void Clear() { std::fill(bits_.begin(), bits_.end(), 0); }
  bool Touches(int x, int y) const {
    return x >= -margin_ && x < width_ + margin_ && y >= -margin_ && y < height_ + margin_;
  }
  // True the first time (x, y) is seen.
  bool Claim(int x, int y) {
    std::uint8_t& bit = bits_[static_cast<std::size_t>(y + margin_) * stride_ + (x + margin_)];
    if (bit) return false;
    bit = 1;
    return true;
  }

 private:
  int width_;
  int height_;
  int margin_;
  int stride_;
  std::vector<std::uint8_t> bits_;
};

// The y of a value in one channel. The same y in double arithmetic is trusted only where its
// rounding cannot differ from the extended one: away from halves by more than the bound of the
// double's rounding errors.
class YMapping {
 public:
  YMapping(const PictureLayout& layout, int c)
      : inDoubleRange_(std::fabs(layout.AxisMin[c]) < DoubleRange &&
                       std::fabs(layout.AxisMax[c]) < DoubleRange &&
                       std::fabs(layout.PixelsPerValue) < DoubleRange),
        nonReversed_(layout.NonReversed[c]),
        top_(layout.AxisTop[c]),
        ppv_(layout.PixelsPerValue),
        low_(layout.AxisMin[c]),
        high_(layout.AxisMax[c]),
        topD_(static_cast<double>(top_)),
        baseD_(inDoubleRange_ ? static_cast<double>(nonReversed_ ? high_ : low_) : 0),
        ppvD_(inDoubleRange_ ? static_cast<double>(nonReversed_ ? -ppv_ : ppv_) : 0),
        absBase_(std::fabs(baseD_)),
        absPpv_(std::fabs(ppvD_)) {}

  int operator()(Real v) const {
    if (!inDoubleRange_ || !(std::fabs(v) < DoubleRange)) return Exact(v);
    const double vd = static_cast<double>(v);
    const double yd = topD_ + (vd - baseD_) * ppvD_;
    constexpr double shifter = 6755399441055744.0;  // 1.5 * 2^52: rounds to an integer
    if (std::fabs(yd) < 1e9) {
      const double rounded = (yd + shifter) - shifter;
      const double bound = ((std::fabs(vd) + absBase_) * absPpv_ + std::fabs(yd)) * 1e-15 + 1e-12;
      if (std::fabs(yd - rounded) < 0.5 - bound) return static_cast<int>(rounded);
    }
    return Exact(v);
  }

 private:
  // Extended values that convert to double without overflow.
  static constexpr Real DoubleRange = 1e300L;

  int Exact(Real v) const {
    return RoundHalfEven(nonReversed_ ? top_ + (high_ - v) * ppv_ : top_ + (v - low_) * ppv_);
  }

  bool inDoubleRange_;
  bool nonReversed_;
  Real top_, ppv_, low_, high_;
  double topD_, baseD_, ppvD_, absBase_, absPpv_;
};

class PointPainter {
 public:
  PointPainter(QPainter& painter, const PictureLayout& layout, const ViewState& view,
               const ObservationTable& table, const ChannelPictureInputs& inputs,
               const PointPens& pens, const PointPlan* plan, const DrawProgress* progress)
      : painter_(painter),
        layout_(layout),
        view_(view),
        table_(table),
        inputs_(inputs),
        pens_(pens),
        drawing_(ToQColor(inputs.Symbol.DrawingColour)),
        radius_(std::clamp(pens.DiscRadius, 0, 1000)),
        image_(DirectImage(painter)),
        bits_(image_ != nullptr ? image_->bits() : nullptr),
        centres_(layout.Width, layout.Height, 2 * radius_ + 4),
        plan_(plan),
        progress_(progress != nullptr && *progress ? progress : nullptr) {}

  QColor LastColour() const { return lastColour_; }

  void DrawAll() {
    std::vector<int> order;
    if (plan_ != nullptr) {
      order = plan_->Channels;
    } else {
      for (int c = 1; c <= layout_.Shown; ++c) order.push_back(c);
    }
    int highest = 0;
    for (int c : order) highest = std::max(highest, c);
    const int first = view_.FirstRow;
    const int last = std::min(view_.LastRow, table_.RowCount);
    if (last < first) return;
    // x depends on the row alone, so it is computed once for all channels.
    xs_.resize(static_cast<std::size_t>(last - first + 1));
    const Real left = layout_.PlotLeft;
    const Real start = layout_.TimeStart;
    const Real ppt = layout_.PixelsPerTime;
    for (int r = first; r <= last; ++r)
      xs_[r - first] = RoundHalfEven(left + (table_.Time[r] - start) * ppt);

    // On a big table the centres of the channels drawn as plain stamps are found on the view's
    // threads, each channel in row order with a bitmap of its own; the stamps then go down
    // channel by channel as before, so the picture is the same.
    std::vector<std::vector<Centre>> gathered(highest + 1);
    std::vector<char> isGathered(highest + 1, 0);
    const long cells = static_cast<long>(last - first + 1) * static_cast<long>(order.size());
    if (image_ != nullptr && inputs_.SkipRepeatedCentres && cells > ParallelCells &&
        !RowColours()) {
      base::ParallelFor(static_cast<int>(order.size()), view_.Threads.Threads, [&](int index) {
        const int c = order[index];
        const ChannelStyle style = Style(c);
        if (style.Lines || style.ErrorBars || !(style.Circles || style.Pixel)) return;
        GatherCentres(c, first, last, gathered[c]);
        isGathered[c] = 1;
      });
    }
    int done = 0;
    for (int c : order) {
      ClipToPanel(c);
      DrawChannel(c, first, last, isGathered[c] ? &gathered[c] : nullptr);
      if (progress_ && !(*progress_)(++done, static_cast<int>(order.size()))) break;
    }
    painter_.setClipping(false);
  }

 private:
  struct Centre {
    int X;
    int Y;
  };

  // The stack's style of channel c, with what the plan of another picture changes.
  ChannelStyle Style(int c) const {
    ChannelStyle style = StyleOf(view_, table_, c, inputs_, pens_);
    if (plan_ == nullptr) return style;
    if (plan_->Colour) style.PointColour = plan_->Colour(c);
    if (plan_->LinesForNotVariable && !style.Marked) {
      style.Circles = false;
      style.Lines = true;
    }
    return style;
  }
  // The export lets a panel's discs reach over the band below it, so there a value beyond the
  // panel's range (after a zoom) would land in the next panel: such a point is not drawn.
  bool OutOfPanel(int c, Real v) const {
    return layout_.PanelOverhang > 0 && (v < layout_.AxisMin[c] || v > layout_.AxisMax[c]);
  }
  bool RowColours() const { return plan_ != nullptr && !plan_->RowColour.empty(); }
  // A present point's colour in the phase picture: its row's, or the channel's.
  const QColor& ColourOfRow(int r, const QColor& channelColour) const {
    const auto& rows = plan_->RowColour;
    const int index = static_cast<std::size_t>(r) < rows.size() ? rows[r] : -1;
    return index >= 0 ? plan_->RowColours[index] : channelColour;
  }

  // The first drawing of every centre of channel c, in row order.
  void GatherCentres(int c, int first, int last, std::vector<Centre>& out) const {
    const auto& flags = table_.Channels[c].PointFlag;
    const auto& values = table_.Channels[c].Value;
    const int end = std::min<int>(last, static_cast<int>(flags.size()) - 1);
    const YMapping yOf(layout_, c);
    CentreBitmap centres(centres_);
    centres.Clear();
    for (int r = first; r <= end; ++r) {
      if (!flags[r] || !Drawable(values[r]) || OutOfPanel(c, values[r])) continue;
      const int x = xs_[r - first];
      const int y = yOf(values[r]);
      if (centres.Touches(x, y) && centres.Claim(x, y)) out.push_back({x, y});
    }
  }

  void DrawChannel(int c, int first, int last, const std::vector<Centre>* gathered) {
    const auto& flags = table_.Channels[c].PointFlag;
    const auto& values = table_.Channels[c].Value;
    const int end = std::min<int>(last, static_cast<int>(flags.size()) - 1);
    if (end < first) return;
    const ChannelStyle style = Style(c);
    const QColor symbolColour = style.Pixel ? drawing_ : style.PointColour;
    // Repeated centres may be skipped when the channel's pixels all take one colour in one
    // drawing order; error bars of another colour interleave and keep every point, and so do
    // points coloured by their rows.
    const bool rowColours = RowColours();
    const bool oneColour =
        inputs_.SkipRepeatedCentres && !style.ErrorBars && !rowColours &&
        (!style.Lines || !(style.Pixel || style.Circles) || symbolColour == style.PointColour);
    SetColour(painter_, style.PointColour, pens_.LineWidth);
    lastColour_ = style.PointColour;

    const YMapping yOf(layout_, c);

    // Row colours are stamped straight into the picture where nothing else interleaves.
    const bool stampRows = rowColours && !style.Lines && !style.ErrorBars;
    const bool direct =
        (oneColour || stampRows) && image_ != nullptr && (style.Circles || style.Pixel);
    const std::vector<QPoint> stamp = !direct         ? std::vector<QPoint>()
                                      : style.Circles ? DiscStamp(radius_, InnerEllipse(style))
                                                      : std::vector<QPoint>{QPoint(0, 0)};
    if (direct) {
      const qsizetype stride = image_->bytesPerLine();
      linearOffsets_.clear();
      for (const QPoint& o : stamp) linearOffsets_.push_back(o.y() * stride + o.x() * 4);
    }
    const QRgb rgb = symbolColour.rgb();
    if (gathered != nullptr) {
      for (const Centre& centre : *gathered) Stamp(stamp, centre.X, centre.Y, rgb);
      return;
    }
    if (oneColour) centres_.Clear();

    bool havePrevious = false;
    int px = 0;
    int py = 0;
    for (int r = first; r <= end; ++r) {
      if (!flags[r] || !Drawable(values[r]) || OutOfPanel(c, values[r])) continue;
      const int x = xs_[r - first];
      const Real v = values[r];
      const int y = yOf(v);
      if (!oneColour) {
        if (rowColours) {
          const QColor& colour = ColourOfRow(r, style.PointColour);
          if (direct) {
            Stamp(stamp, x, y, style.Pixel ? rgb : colour.rgb());
            continue;
          }
          SetColour(painter_, colour);
          lastColour_ = colour;
        }
        DrawOnePoint(style, x, y);
        if (style.Lines) {
          if (havePrevious) Line(painter_, px, py, x, y);
          havePrevious = true;
          px = x;
          py = y;
        }
        if (style.ErrorBars) DrawErrorBar(style, r, x, v, yOf);
        continue;
      }
      if (style.Lines) {
        // The segments between consecutive points of one pixel column cover exactly the span
        // from their lowest to their highest y (lines include both ends), so a run of them is
        // one vertical line; a segment into the next column is drawn as it is.
        if (!havePrevious) {
          havePrevious = true;
          StartRun(x, y);
        } else if (x == px) {
          ExtendRun(y);
        } else {
          FlushRun();
          Line(painter_, px, py, x, y);
          StartRun(x, y);
        }
        px = x;
        py = y;
      }
      if (!(style.Circles || style.Pixel) || !centres_.Touches(x, y) || !centres_.Claim(x, y))
        continue;
      if (direct)
        Stamp(stamp, x, y, rgb);
      else
        DrawOnePoint(style, x, y);
    }
    if (oneColour && style.Lines && havePrevious) FlushRun();
  }

  void StartRun(int x, int y) {
    runX_ = x;
    runLow_ = runHigh_ = y;
    runPoints_ = 1;
  }
  void ExtendRun(int y) {
    runLow_ = std::min(runLow_, y);
    runHigh_ = std::max(runHigh_, y);
    ++runPoints_;
  }
  // A lone point of a column is covered by the segments into and out of it.
  void FlushRun() {
    if (runPoints_ >= 2) Line(painter_, runX_, runLow_, runX_, runHigh_);
  }

  bool InnerEllipse(const ChannelStyle& style) const {
    return style.Marked && pens_.MarkedInnerEllipse;
  }

  void DrawOnePoint(const ChannelStyle& style, int x, int y) {
    const QPen linePen(style.PointColour, pens_.LineWidth);
    if (style.Pixel) {
      painter_.setPen(QPen(drawing_, 1));
      painter_.drawPoint(x, y);
      painter_.setPen(linePen);
    }
    if (!style.Circles) return;
    // A wider pen would widen the disc; the disc keeps the thin outline it was stamped with.
    if (pens_.LineWidth != 1) painter_.setPen(QPen(style.PointColour, 1));
    DrawSymbolDisc(painter_, x, y, radius_, InnerEllipse(style));
    if (pens_.LineWidth != 1) painter_.setPen(linePen);
  }

  template <typename YOf>
  void DrawErrorBar(const ChannelStyle& style, int r, int x, Real v, const YOf& yOf) {
    const Real e = static_cast<std::size_t>(r) < style.Errors->size()
                       ? static_cast<Real>((*style.Errors)[r])
                       : 0;
    const int y1 = yOf(v - e);
    const int y2 = yOf(v + e);
    if (view_.ErrorBarElsePoint) {
      Line(painter_, x, y1, x, y2);
    } else {
      painter_.setPen(QPen(drawing_, 1));
      painter_.drawPoint(x, y1);
      painter_.drawPoint(x, y2);
      painter_.setPen(QPen(style.PointColour, pens_.LineWidth));
    }
  }

  // Channel c draws inside its panel only: the painter clips, and the stamps written straight
  // into the image keep to the same pixels.
  void ClipToPanel(int c) {
    painter_.setClipRect(PanelClip(layout_, c));
    if (image_ == nullptr) return;  // no stamps without the image's pixels
    const PixelArea panel = PanelArea(layout_, c);
    clip_.Left = std::max(panel.Left, 0);
    clip_.Top = std::max(panel.Top, 0);
    clip_.Right = std::min(panel.Right, image_->width() - 1);
    clip_.Bottom = std::min(panel.Bottom, image_->height() - 1);
  }

  void Stamp(const std::vector<QPoint>& offsets, int x, int y, QRgb rgb) {
    const qsizetype stride = image_->bytesPerLine();
    const int reach = 2 * radius_ + 4;  // the stamp lies within this distance of its centre
    const PixelArea& a = clip_;
    if (x - reach >= a.Left && y - reach >= a.Top && x + reach <= a.Right &&
        y + reach <= a.Bottom) {
      uchar* centre = bits_ + y * stride + static_cast<qsizetype>(x) * 4;
      for (const qsizetype offset : linearOffsets_) *reinterpret_cast<QRgb*>(centre + offset) = rgb;
      return;
    }
    for (const QPoint& o : offsets) {
      const int px = x + o.x();
      const int py = y + o.y();
      if (px < a.Left || py < a.Top || px > a.Right || py > a.Bottom) continue;
      reinterpret_cast<QRgb*>(bits_ + py * stride)[px] = rgb;
    }
  }

  QPainter& painter_;
  const PictureLayout& layout_;
  const ViewState& view_;
  const ObservationTable& table_;
  const ChannelPictureInputs& inputs_;
  PointPens pens_;
  QColor drawing_;
  int radius_;
  QImage* image_;
  uchar* bits_;
  CentreBitmap centres_;
  std::vector<int> xs_;
  int runX_ = 0;  // the current column run of the polyline
  int runLow_ = 0;
  int runHigh_ = 0;
  int runPoints_ = 0;
  std::vector<qsizetype> linearOffsets_;  // byte offsets of the current stamp's pixels
  PixelArea clip_;                        // the current channel's panel within the image
  QColor lastColour_ = BlackColour;
  const PointPlan* plan_;
  const DrawProgress* progress_;
};

}  // namespace

QColor DrawPoints(QPainter& painter, const PictureLayout& layout, const ViewState& view,
                  const ObservationTable& table, const ChannelPictureInputs& inputs,
                  const PointPens& pens, const PointPlan* plan, const DrawProgress* progress) {
  PointPainter points(painter, layout, view, table, inputs, pens, plan, progress);
  points.DrawAll();
  return points.LastColour();
}

}  // namespace zet::view
