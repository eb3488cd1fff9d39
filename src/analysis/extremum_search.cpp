#include "analysis/extremum_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "analysis/channel_points.h"
#include "analysis/extremum_screen.h"
#include "analysis/extremum_thinning.h"
#include "analysis/polynomial_fit.h"
#include "base/number_text.h"
#include "base/thread_pool.h"

namespace zet::analysis {

namespace {

// The sums of one start row's growing window, taken about the window's first point: every term
// stays as small as the window is wide, so Julian dates lose no digits.
struct WindowSums {
  Real TRef = 0, YRef = 0;
  Real s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, y0 = 0, y1 = 0, y2 = 0, yy = 0;

  // Nothing taken in yet, about the point of row i.
  static WindowSums About(const table::ObservationTable& table, int i) {
    WindowSums sums;
    sums.TRef = table.Time[i];
    sums.YRef = table.Channels[1].Value[i];
    return sums;
  }

  void Add(Real t, Real y) {
    const Real u = t - TRef, v = y - YRef;
    const Real u2 = u * u;
    s0 += 1, s1 += u, s2 += u2, s3 += u2 * u, s4 += u2 * u2;
    y0 += v, y1 += v * u, y2 += v * u2, yy += v * v;
  }

  // The parabola of the points taken in; false when the normal matrix is not usable.
  bool Fit(Parabola& p) const {
    // About the window's mean time: x = u - m.
    const Real m = s1 / s0, m2 = m * m;
    const Real c2 = s2 - m * s1;
    const Real c3 = s3 - 3 * m * s2 + 3 * m2 * s1 - m2 * m * s0;
    const Real c4 = s4 - 4 * m * s3 + 6 * m2 * s2 - 4 * m2 * m * s1 + m2 * m2 * s0;
    const Real b1 = y0, b2 = y1 - m * y0, b3 = y2 - 2 * m * y1 + m2 * y0;
    // The normal matrix [[n, 0, c2], [0, c2, c3], [c2, c3, c4]] inverted by its adjugate.
    const Real n = s0;
    const Real det = n * (c2 * c4 - c3 * c3) - c2 * c2 * c2;
    const Real diagonal = n * c2 * c4;
    if (diagonal == 0 || !UsableConditionRatio(det / diagonal)) return false;
    Real(&a)[4][4] = p.Inverse;
    const Real inverseDet = 1 / det;
    a[1][1] = (c2 * c4 - c3 * c3) * inverseDet;
    a[1][2] = a[2][1] = c2 * c3 * inverseDet;
    a[1][3] = a[3][1] = -c2 * c2 * inverseDet;
    a[2][2] = (n * c4 - c2 * c2) * inverseDet;
    a[2][3] = a[3][2] = -n * c3 * inverseDet;
    a[3][3] = n * c2 * inverseDet;
    for (int j = 1; j <= 3; ++j) p.C[j] = a[j][1] * b1 + a[j][2] * b2 + a[j][3] * b3;
    const Real residual = yy - (p.C[1] * b1 + p.C[2] * b2 + p.C[3] * b3);
    p.C[1] += YRef;
    p.Sigma0 = std::sqrt(std::max<Real>(residual, 0) / (n - 3));
    p.TMean = TRef + m;
    return true;
  }
};

// Where the extended sums of one start row stand: taken in up to row Next - 1 (0 before the first).
struct StartRow {
  int Next = 0;
  WindowSums Sums;
};

// Hands the parabola of start row i's window of length w (rows i..i+w, all present) to `emit`,
// the sums taken on to it: a start row's windows are asked by increasing length.
template <typename Emit>
void ExactWindow(const table::ObservationTable& table, int i, int w, StartRow& row,
                 Emit&& emit) {
  const auto& value = table.Channels[1].Value;
  if (row.Next == 0) {
    row.Next = i;
    row.Sums = WindowSums::About(table, i);
  }
  WindowSums sums = row.Sums;
  int r = row.Next;
  for (; r <= i + w; ++r) sums.Add(table.Time[r], value[r]);
  row.Next = r;
  row.Sums = sums;
  Parabola p;  // every window's fit writes all of it that is read
  if (sums.Fit(p)) emit(p, w);
}

// The same window fitted by the least-squares engine.
template <typename Emit>
void PointByPointWindow(const table::ObservationTable& table, int i, int w, NormalSystem& system,
                        Emit&& emit) {
  FitSettings model;
  model.PolynomialDegree = 2;
  model.TrigDegree = {0, 0, 0};
  RunFit(table, {i, i + w}, 1, model, system);
  if (model.Status[1] != ChannelFitStatus::Fitted) return;
  const ChannelSystem& fit = *FindChannel(system, 1);
  Parabola p;
  for (int j = 1; j <= 3; ++j) {
    p.C[j] = fit.Coefficient[j];
    for (int k = 1; k <= 3; ++k) p.Inverse[j][k] = fit.Matrix[j][k];
  }
  p.Sigma0 = fit.sigma_0;
  p.TMean = model.T_mean;
  emit(p, w);
}

}  // namespace

std::optional<ExtremumCandidate> CandidateOf(const Parabola& parabola, Real tFirst, Real tLast,
                                             int window) {
  const Real(&c)[4] = parabola.C;
  const Real(&a)[4][4] = parabola.Inverse;
  if (c[3] == 0) return std::nullopt;
  const Real x = -c[2] / (2 * c[3]);
  ExtremumCandidate e;
  e.T = parabola.TMean + x;
  if (!(tFirst < e.T && e.T < tLast)) return std::nullopt;
  const Real sigmaC3 = parabola.Sigma0 * std::sqrt(std::max<Real>(a[3][3], 0));
  if (!(sigmaC3 > 0) || !(std::fabs(c[3]) > 3 * sigmaC3)) return std::nullopt;
  const Real f[4] = {0, 1, x, x * x};
  Real form = 0;
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 3; ++k) form += f[j] * a[j][k] * f[k];
  const Real slope = a[2][2] + 4 * x * (a[2][3] + x * a[3][3]);
  e.Y = c[1] + c[2] * x + c[3] * x * x;
  e.SigmaY = parabola.Sigma0 * std::sqrt(std::max<Real>(form, 0));
  e.SigmaT = parabola.Sigma0 * std::sqrt(std::max<Real>(slope, 0)) / std::fabs(2 * c[3]);
  e.Significance = std::fabs(c[3]) / sigmaC3;
  e.Window = window;
  e.Maximum = c[3] < 0;
  return e;
}

namespace {

// Window lengths First..Last, searched together: every start row is taken on to its windows of
// length Last, then the band's candidates are handed over in the order of the search.
struct Band {
  int First = 0, Last = 0;
};

// The band from window length `first` on with at most `perBand` windows (at least one length).
Band BandFrom(int rows, int first, long long perBand) {
  Band band{first, first};
  long long windows = rows - first;  // the windows of length w start at rows 1..rows - w
  while (band.Last < rows / 2 && windows + (rows - band.Last - 1) <= perBand)
    windows += rows - ++band.Last;
  return band;
}

// The lines held for a band: its windows are as many as the last band's share of candidates
// lets hold about this many (at least MinBandWindows, at most the caller's bound).
constexpr long long HeldCandidates = 1 << 17, MinBandWindows = 1 << 18;

// Searches every window a band at a time: `found(candidate)` is called on the thread that
// searches the candidate's start row (one thread a start row at a time), `handOver(band)` on the
// calling thread after each band. False when `progress` answered false. `fitted` counts the
// windows fitted.
template <typename Found, typename HandOver>
bool SearchInBands(const table::ObservationTable& table, SearchMethod method, int threads,
                   const SearchProgress& progress, int bandWindows, std::atomic<long long>& fitted,
                   Found&& found, HandOver&& handOver) {
  const int rows = table.RowCount;
  if (rows <= 3 || table.ChannelCount < 1) return true;
  long long total = 0;  // windows
  for (int w = 3; w <= rows / 2; ++w) total += rows - w;
  const long long unit = total / INT_MAX + 1;
  const ScreenPoints points = ScreenPointsOf(table);
  std::optional<ScreenSums> screenSums;
  if (method == SearchMethod::Screened) screenSums.emplace(rows);
  std::vector<StartRow> starts(rows + 1);
  std::atomic<long long> done{0};
  std::atomic<bool> cancelled{false};
  std::mutex progressCalls;
  // A task takes this many start rows (whole lanes of the screen).
  constexpr int TaskRows = 4 * ScreenLanes;
  long long perBand = std::min<long long>(bandWindows, MinBandWindows);
  for (int first = 3; first <= rows / 2;) {
    const Band band = BandFrom(rows, first, perBand);
    const long long fittedBefore = fitted;
    // Start rows 1..rows - First have windows in the band.
    const int starting = rows - band.First;
    base::ParallelFor((starting + TaskRows - 1) / TaskRows, std::max(threads, 1), [&](int task) {
      if (cancelled) return;
      const int from = 1 + task * TaskRows, to = std::min(starting, from + TaskRows - 1);
      long long fits = 0;
      auto window = [&](int i, int w) {
        ++fits;
        auto emit = [&](const Parabola& p, int length) {
          if (auto c = CandidateOf(p, table.Time[i], table.Time[i + length], length)) {
            c->Start = i;
            found(*c);
          }
        };
        if (method == SearchMethod::PointByPoint) {
          static thread_local std::unique_ptr<NormalSystem> system;
          if (!system) system = std::make_unique<NormalSystem>();
          PointByPointWindow(table, i, w, *system, emit);
        } else {
          ExactWindow(table, i, w, starts[i], emit);
        }
      };
      if (method == SearchMethod::Screened) {
        constexpr int Lengths = 64;  // window lengths screened at a time
        std::uint8_t marks[Lengths];
        for (int first = from; first <= to; first += ScreenLanes)
          for (int w0 = band.First; w0 <= band.Last; w0 += Lengths) {
            const int w1 = std::min(band.Last, w0 + Lengths - 1);
            ScreenWindows(points, *screenSums, first, w0, w1, marks);
            for (int w = w0; w <= w1; ++w)
              for (unsigned bits = marks[w - w0]; bits != 0; bits &= bits - 1)
                window(first + std::countr_zero(bits), w);
          }
      } else {
        for (int i = from; i <= to; ++i) {
          const int last = std::min({band.Last, rows - i, points.OpenUntil[i] - 1 - i});
          for (int w = band.First; w <= last; ++w) window(i, w);
        }
      }
      fitted += fits;
      long long windows = 0;
      for (int i = from; i <= to; ++i) windows += std::min(band.Last, rows - i) - band.First + 1;
      const long long finished = done += windows;
      if (progress) {
        // The tasks finish on every thread; the front ends' callbacks expect one call at a time.
        const std::lock_guard<std::mutex> one(progressCalls);
        if (!progress(static_cast<int>(finished / unit), static_cast<int>(total / unit)))
          cancelled = true;
      }
    });
    if (cancelled) return false;
    handOver(band);
    long long windows = 0;
    for (int w = band.First; w <= band.Last; ++w) windows += rows - w;
    const long long candidates = std::max<long long>(fitted - fittedBefore, 1);
    perBand = std::min<long long>(
        bandWindows, std::max(MinBandWindows, HeldCandidates * windows / candidates));
    first = band.Last + 1;
  }
  return true;
}

// Hands the items of window lengths first..last over in the order of the search (window length,
// then first row); each start row's list holds its items by increasing window length (`Window`).
template <typename Item, typename Take>
void InSearchOrder(const std::vector<std::vector<Item>>& byStart, int first, int last,
                   Take&& take) {
  const int rows = static_cast<int>(byStart.size()) - 1;
  std::vector<std::size_t> next(byStart.size(), 0);
  for (int i = 1; i + first <= rows; ++i)
    next[i] = static_cast<std::size_t>(
        std::partition_point(byStart[i].begin(), byStart[i].end(),
                             [&](const Item& item) { return item.Window < first; }) -
        byStart[i].begin());
  for (int w = first; w <= last; ++w)
    for (int i = 1; i + w <= rows; ++i) {
      const auto& list = byStart[i];
      if (next[i] < list.size() && list[next[i]].Window == w) take(list[next[i]++]);
    }
}

}  // namespace

std::optional<std::vector<ExtremumCandidate>> FindExtremumCandidates(
    const table::ObservationTable& table, SearchMethod method, base::Parallelism threads,
    const SearchProgress& progress, int bandWindows, long long* fitted) {
  std::vector<std::vector<ExtremumCandidate>> byStart(std::max(table.RowCount, 0) + 1);
  std::vector<ExtremumCandidate> all;
  std::atomic<long long> fits{0};
  const bool finished = SearchInBands(
      table, method, threads.Threads, progress, bandWindows, fits,
      [&](const ExtremumCandidate& c) { byStart[c.Start].push_back(c); },
      [&](const Band& band) {
        InSearchOrder(byStart, band.First, band.Last,
                      [&](const ExtremumCandidate& c) { all.push_back(c); });
        for (auto& list : byStart) list.clear();
      });
  if (fitted) *fitted = fits;
  if (!finished) return std::nullopt;
  return all;
}

namespace {

// A fixed-decimal text as an integer number of its last unit ("-12.345000" -> -12345000).
std::int64_t Units(std::string_view text) {
  std::uint64_t value = 0;
  bool negative = false;
  for (char ch : text) {
    if (ch == '-') negative = true;
    if (ch >= '0' && ch <= '9') value = value * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return static_cast<std::int64_t>(negative ? 0 - value : value);
}

// Appends a candidate's line (the cleaned form has a blank before the significance) and gives
// its key: T and sigma_T as the line shows them.
CandidateKey AppendLine(std::string& out, const ExtremumCandidate& c, bool cleaned) {
  CandidateKey key;
  key.Start = c.Start;
  key.Window = c.Window;
  const std::size_t t = out.size();
  base::AppendFixed(out, c.T, 14, 6);
  key.MicroT = Units(std::string_view(out).substr(t));
  out += ' ';
  base::AppendExponential(out, c.Y);
  out += ' ';
  const std::size_t sigma = out.size();
  base::AppendFixed(out, c.SigmaT, 10, 6);
  key.MicroSigmaT = Units(std::string_view(out).substr(sigma));
  base::AppendFixed(out, c.SigmaY, 10, 6);
  if (cleaned) out += ' ';
  base::AppendExponential(out, c.Significance);
  out += ' ';
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, c.Window).ptr);
  out += c.Maximum ? " max" : " min";
  return key;
}

}  // namespace

std::string CandidateLine(const ExtremumCandidate& c) {
  std::string line;
  AppendLine(line, c, false);
  return line;
}

std::string CleanedLine(const ExtremumCandidate& c) {
  std::string line;
  AppendLine(line, c, true);
  return line;
}


std::vector<CandidateKey> CleanCandidates(std::vector<CandidateKey> candidates,
                                          base::Parallelism threads) {
  std::vector<std::vector<CandidateKey>> pieces(1);
  pieces[0].swap(candidates);
  return ThinnedCandidates(pieces, threads.Threads);
}

namespace {

// A candidate's line in the text of its start row's band.
struct WrittenLine : CandidateKey {
  bool Maximum = false;
  std::uint32_t Begin = 0, End = 0;
};

// A part of a band's lines of both kinds (maxima, minima), and their keys.
struct Piece {
  std::string Text[2];
  std::vector<CandidateKey> Keys[2];
};

// The candidate of the window a key names, searched again from its sums.
ExtremumCandidate CandidateAt(const table::ObservationTable& table, const CandidateKey& key) {
  const int i = key.Start, last = key.Start + key.Window;
  WindowSums sums = WindowSums::About(table, i);
  for (int r = i; r <= last; ++r) sums.Add(table.Time[r], table.Channels[1].Value[r]);
  Parabola p;
  std::optional<ExtremumCandidate> c;
  if (sums.Fit(p)) c = CandidateOf(p, table.Time[i], table.Time[last], key.Window);
  if (!c) throw std::logic_error("a kept extremum candidate was not found again");
  c->Start = i;
  return *c;
}

}  // namespace

std::optional<SearchOutcome> SearchExtremum(const table::ObservationTable& table,
                                            const CandidateSink& sink,
                                            base::Parallelism parallelism,
                                            const SearchProgress& progress, int bandWindows) {
  const int threads = std::max(parallelism.Threads, 1);
  // One thread: the files are written where a second one would write them beside the search.
  const std::launch beside = threads > 1 ? std::launch::async : std::launch::deferred;
  const int rows = std::max(table.RowCount, 0);
  // Each start row's lines of the current band, and where each line lies in them.
  std::vector<std::string> text(rows + 1);
  std::vector<std::vector<WrittenLine>> lines(rows + 1);
  std::vector<std::vector<CandidateKey>> keys[2];  // maxima, minima: a list a piece
  // A band's pieces are written while the next band is searched and gathered into the other
  // set; their text buffers stay from band to band.
  std::vector<Piece> pieceSets[2];
  int gathered = 0;
  std::future<void> writing;
  SearchOutcome outcome;
  std::atomic<long long> fitted{0};
  const bool finished = SearchInBands(
      table, SearchMethod::Screened, threads, progress, bandWindows, fitted,
      [&](const ExtremumCandidate& c) {
        std::string& out = text[c.Start];
        WrittenLine line;
        line.Begin = static_cast<std::uint32_t>(out.size());
        static_cast<CandidateKey&>(line) = AppendLine(out, c, false);
        out += "\r\n";
        line.End = static_cast<std::uint32_t>(out.size());
        line.Maximum = c.Maximum;
        lines[c.Start].push_back(line);
      },
      [&](const Band& band) {
        // The band's lines gathered in order, in parts of its window lengths side by side.
        const int lengths = band.Last - band.First + 1;
        const int parts = std::min(lengths, threads);
        std::vector<Piece>& pieces = pieceSets[gathered];
        gathered ^= 1;
        pieces.resize(parts);
        base::ParallelFor(parts, threads, [&](int p) {
          Piece& piece = pieces[p];
          for (std::string& t : piece.Text) t.clear();
          InSearchOrder(lines, band.First + lengths * p / parts,
                        band.First + lengths * (p + 1) / parts - 1, [&](const WrittenLine& line) {
                          const int kind = line.Maximum ? 0 : 1;
                          piece.Text[kind].append(text[line.Start], line.Begin,
                                                  line.End - line.Begin);
                          piece.Keys[kind].push_back(line);
                        });
          for (auto& list : piece.Keys) list.shrink_to_fit();
        });
        for (Piece& piece : pieces)
          for (int kind = 0; kind < 2; ++kind) keys[kind].push_back(std::move(piece.Keys[kind]));
        // A start row's room for lines is kept only while small: bands differ in which rows
        // have many, and what every row once needed would add up over the bands.
        for (int i = 1; i <= rows; ++i) {
          if (text[i].capacity() > 1024) {
            std::string().swap(text[i]);
            std::vector<WrittenLine>().swap(lines[i]);
          }
          text[i].clear(), lines[i].clear();
        }
        // The band's text goes out while the next band is searched.
        if (writing.valid()) writing.get();
        writing = std::async(beside, [&sink, &pieces] {
          for (const Piece& piece : pieces)
            for (int kind = 0; kind < 2; ++kind)
              if (!piece.Text[kind].empty()) sink.Lines(kind, piece.Text[kind]);
        });
      });
  if (!finished) return std::nullopt;
  if (writing.valid()) writing.get();
  std::vector<std::string>().swap(text);
  std::vector<std::vector<WrittenLine>>().swap(lines);
  // The candidate files reach the disk while the two kinds are thinned side by side.
  std::future<void> committed = std::async(beside, [&sink] { sink.Done(); });
  std::vector<CandidateKey> kept[2];
  base::ParallelFor(2, std::min(threads, 2), [&](int kind) {
    std::size_t count = 0;
    for (const auto& piece : keys[kind]) count += piece.size();
    (kind == 0 ? outcome.Maxima : outcome.Minima) = static_cast<int>(count);
    kept[kind] = ThinnedCandidates(keys[kind], std::max(threads / 2, 1));
  });
  committed.get();
  // The kept ones are found again from their keys.
  for (int kind = 0; kind < 2; ++kind) {
    const int count = static_cast<int>(kept[kind].size());
    outcome.Kept[kind].resize(count);
    base::ParallelFor(count, threads,
                      [&](int k) { outcome.Kept[kind][k] = CandidateAt(table, kept[kind][k]); });
    (kind == 0 ? outcome.CleanMaxima : outcome.CleanMinima) = count;
  }
  return outcome;
}

}  // namespace zet::analysis
