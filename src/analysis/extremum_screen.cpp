#include "analysis/extremum_screen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace zet::analysis {

// Why a window may be passed over. The extended fit keeps a window when its normal matrix is
// usable (det > 1e-15 n c2 c4), the vertex lies strictly inside (0 < z < L, z the vertex about the
// first time, L the last time about it) and |C3| > 3 sigma(C3). With the numerators of Cramer's
// rule (C_k = num_k / det) and R = det times the residual sum, these are the signs of
//   U = det - 1e-15 n c2 c4,  R,  G = (n - 3) num3^2 - 9 n c2 R,  V1 = 2 num3 z,  V2 = 2 num3 (z - L)
// (for R, G, V: once det and c2 are surely positive). Each is a polynomial of degree at most 10
// in the window's sums and the mean, computed here in double with + - * only. Its error is at
// most ((1 + e)^10 (1 + u)^K - 1) times the same polynomial evaluated with the absolute values of
// every term ("bar"), when each input is within e times its bar and K counts the roundings of the
// expression tree (K < 1500 for G, the largest). The inputs: u = t - t_first from the high and low
// parts is within 7u of the exact difference, the products of a term add their roundings (33u at
// most), and a sum of n terms adds (n - 1)u times the sum of their absolute values; so
// e <= (n + 33)u and the error is below (10.2 n + 2000)u bar. The extended fit's own error has
// the same form with 2^-64 for u, so twice the bound holds both, and the vertex test adds the
// roundings of T = t_first + mean + x at extended precision. A window is passed over only when
// some test is false by more than that margin; every figure out of the normal range of double
// (a bar above 1e290 or below 1e-290, an infinity, a NaN) leaves the window to the extended fit.

// The lanes are a GCC vector: one register where the processor has them, split where not. The
// kernel is compiled for AVX-512, for AVX2 and for the x86-64 baseline, and the processor picks.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ZET_SCREEN_CHOICE 1
#pragma GCC push_options
#pragma GCC target("avx512f")
namespace wide {
#define ZET_SCREEN_LANES 8
#include "analysis/extremum_screen_lanes.inc"
#undef ZET_SCREEN_LANES
}  // namespace wide
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx2")
namespace middle {
#define ZET_SCREEN_LANES 4
#include "analysis/extremum_screen_lanes.inc"
#undef ZET_SCREEN_LANES
}  // namespace middle
#pragma GCC pop_options
#endif
namespace baseline {
#define ZET_SCREEN_LANES 2
#include "analysis/extremum_screen_lanes.inc"
#undef ZET_SCREEN_LANES
}  // namespace baseline

using Kernel = void (*)(const ScreenPoints&, ScreenSums&, int, int, int, std::uint8_t*);
Kernel Chosen() {
#ifdef ZET_SCREEN_CHOICE
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return wide::Screen;
  if (__builtin_cpu_supports("avx2")) return middle::Screen;
#endif
  return baseline::Screen;
}

}  // namespace

ScreenPoints ScreenPointsOf(const table::ObservationTable& table) {
  ScreenPoints p;
  const int rows = std::max(table.RowCount, 0);
  p.Rows = rows;
  const std::size_t size = static_cast<std::size_t>(rows) + 1 + 2 * ScreenLanes;
  for (auto* v : {&p.TimeHigh, &p.TimeLow, &p.ValueHigh, &p.ValueLow}) v->assign(size, 0.0);
  p.OpenUntil.assign(size, rows + 1);
  if (table.ChannelCount < 1) return p;
  const auto& value = table.Channels[1].Value;
  for (int r = 1; r <= rows; ++r) {
    const long double t = table.Time[r], y = value[r];
    p.TimeHigh[r] = static_cast<double>(t);
    p.TimeLow[r] = static_cast<double>(t - p.TimeHigh[r]);
    p.ValueHigh[r] = static_cast<double>(y);
    p.ValueLow[r] = static_cast<double>(y - p.ValueHigh[r]);
  }
  for (int r = rows; r >= 1; --r) p.OpenUntil[r] = table.Present(r, 1) ? p.OpenUntil[r + 1] : r;
  return p;
}

ScreenSums::ScreenSums(int rows) {
  for (auto& s : Sum) s.assign(static_cast<std::size_t>(std::max(rows, 0)) + 1 + 2 * ScreenLanes, 0.0);
}

void ScreenWindows(const ScreenPoints& points, ScreenSums& sums, int first, int wFrom, int wTo,
                   std::uint8_t* marks) {
  static const Kernel kernel = Chosen();
  kernel(points, sums, first, wFrom, wTo, marks);
}

}  // namespace zet::analysis
