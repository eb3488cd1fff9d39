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

// The lanes are a GCC vector: one register where the processor has them, split where not.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

constexpr int L = ScreenLanes;
typedef double V __attribute__((vector_size(L * sizeof(double))));
typedef long long Mask __attribute__((vector_size(L * sizeof(long long))));

[[gnu::always_inline]] inline V Load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void Store(double* p, V v) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline V Splat(double x) { return V{} + x; }
[[gnu::always_inline]] inline V Abs(V x) {
  const Mask magnitude = Mask{} + 0x7fffffffffffffffLL;  // every bit but the sign
  return std::bit_cast<V>(std::bit_cast<Mask>(x) & magnitude);
}

}  // namespace

ScreenPoints ScreenPointsOf(const table::ObservationTable& table) {
  ScreenPoints p;
  const int rows = std::max(table.RowCount, 0);
  p.Rows = rows;
  const std::size_t size = static_cast<std::size_t>(rows) + 1 + 2 * L;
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
  for (auto& s : Sum) s.assign(static_cast<std::size_t>(std::max(rows, 0)) + 1 + 2 * L, 0.0);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void ScreenWindows(const ScreenPoints& points, ScreenSums& sums, int first, int wFrom, int wTo,
                   std::uint8_t* marks) {
  const int rows = points.Rows;
  std::fill(marks, marks + (wTo - wFrom + 1), std::uint8_t{0});
  const double *th = points.TimeHigh.data(), *tl = points.TimeLow.data();
  const double *yh = points.ValueHigh.data(), *yl = points.ValueLow.data();
  const V tRefH = Load(th + first), tRefL = Load(tl + first);
  const V yRefH = Load(yh + first), yRefL = Load(yl + first);
  // The longest window of each lane: to the last row, and short of the first absent point.
  V widest;
  for (int l = 0; l < L; ++l)
    widest[l] = std::min(rows, points.OpenUntil[first + l] - 1) - (first + l);
  // s1..s4, y0..y2, yy, then the absolute sums |u|, |u|^3, |v|, |v u|, |v| u^2.
  V s[ScreenSums::Count];
  for (int k = 0; k < ScreenSums::Count; ++k) s[k] = Load(sums.Sum[k].data() + first);
  V u, v;
  auto add = [&](int w) {
    u = (Load(th + first + w) - tRefH) + (Load(tl + first + w) - tRefL);
    v = (Load(yh + first + w) - yRefH) + (Load(yl + first + w) - yRefL);
    const V u2 = u * u, vu = v * u, vu2 = v * u2, u3 = u2 * u;
    s[0] += u, s[1] += u2, s[2] += u3, s[3] += u2 * u2;
    s[4] += v, s[5] += vu, s[6] += vu2, s[7] += v * v;
    s[8] += Abs(u), s[9] += Abs(u3), s[10] += Abs(v), s[11] += Abs(vu), s[12] += Abs(vu2);
  };
  if (wFrom == 3) {
    for (V& x : s) x = V{};
    for (int w = 0; w < 3; ++w) add(w);
  }
  const double unit = 0x1p-53, extendedUnit = 0x1p-60;
  const V tiny = Splat(1e-290), huge = Splat(1e290);
  for (int w = wFrom, last = std::min(wTo, rows - first); w <= last; ++w) {
    add(w);
    const double n = w + 1, rn = 1 / n;
    const V &s1 = s[0], &s2 = s[1], &s3 = s[2], &s4 = s[3];
    const V &y0 = s[4], &y1 = s[5], &y2 = s[6], &yy = s[7];
    const V &a1 = s[8], &a3 = s[9], &e0 = s[10], &e1 = s[11], &e2 = s[12];
    // The figures of the fit about the window's mean.
    const V m = s1 * rn, m2 = m * m;
    const V c2 = s2 - m * s1;
    const V c3 = s3 - 3 * m * s2 + 3 * m2 * s1 - m2 * m * n;
    const V c4 = s4 - 4 * m * s3 + 6 * m2 * s2 - 4 * m2 * m * s1 + m2 * m2 * n;
    const V b2 = y1 - m * y0, b3 = y2 - 2 * m * y1 + m2 * y0;
    const V c22 = c2 * c2, c23 = c2 * c3, k1 = c2 * c4 - c3 * c3;
    const V det = n * k1 - c22 * c2, diag = n * c2 * c4;
    const V num1 = k1 * y0 + c23 * b2 - c22 * b3;
    const V num2 = c23 * y0 + (n * c4 - c22) * b2 - n * c3 * b3;
    const V num3 = n * c2 * b3 - c22 * y0 - n * c3 * b2;
    const V R = yy * det - (num1 * y0 + num2 * b2 + num3 * b3);
    const V G = (n - 3) * num3 * num3 - 9 * n * c2 * R;
    const V V1 = 2 * m * num3 - num2, V2 = 2 * (m - u) * num3 - num2;
    const V U = det - 1e-15 * diag;
    // Their bars.
    const V mb = a1 * rn, mb2 = mb * mb;
    const V c2b = s2 + mb * a1;
    const V c3b = a3 + 3 * mb * s2 + 3 * mb2 * a1 + mb2 * mb * n;
    const V c4b = s4 + 4 * mb * a3 + 6 * mb2 * s2 + 4 * mb2 * mb * a1 + mb2 * mb2 * n;
    const V b2b = e1 + mb * e0, b3b = e2 + 2 * mb * e1 + mb2 * e0;
    const V c22b = c2b * c2b, c23b = c2b * c3b, k1b = c2b * c4b + c3b * c3b;
    const V detb = n * k1b + c22b * c2b, diagb = n * c2b * c4b;
    const V num1b = k1b * e0 + c23b * b2b + c22b * b3b;
    const V num2b = c23b * e0 + (n * c4b + c22b) * b2b + n * c3b * b3b;
    const V num3b = n * c2b * b3b + c22b * e0 + n * c3b * b2b;
    const V Rb = yy * detb + (num1b * e0 + num2b * b2b + num3b * b3b);
    const V Gb = (n - 3) * num3b * num3b + 9 * n * c2b * Rb;
    const V V1b = 2 * mb * num3b + num2b, V2b = 2 * (mb + Abs(u)) * num3b + num2b;
    const V Ub = detb + 1e-15 * diagb;
    const double e = 2 * (10.2 * n + 2000) * unit;
    // The vertex's extended time rounds about the first time: bounded through |num3| and |V|.
    const V timeRounding = 2 * num3b * extendedUnit * (Abs(tRefH) + Abs(u) + mb);
    const V margin1 = e * V1b + timeRounding + extendedUnit * Abs(V1);
    const V margin2 = e * V2b + timeRounding + extendedUnit * Abs(V2);
    const Mask inRange = (Gb >= tiny) & (Gb <= huge) & (Ub >= tiny) & (Ub <= huge) &
                         (V1b >= tiny) & (V2b <= huge) & (Rb >= tiny) & (Rb <= huge);
    const Mask positive = diag > e * diagb;
    const Mask solid = positive & (det > e * detb) & (c2 > e * c2b);
    const Mask up = num3 > e * num3b, down = num3 < -e * num3b;
    const Mask outside = (up & ((V1 < -margin1) | (V2 > margin2))) |
                         (down & ((V1 > margin1) | (V2 < -margin2)));
    const Mask ruledOut =
        inRange & ((positive & (U < -e * Ub)) |
                   (solid & ((R < -e * Rb) | (G < -e * Gb) | outside)));
    const Mask exists = Splat(w) <= widest;
    std::uint8_t bits = 0;
    for (int l = 0; l < L; ++l)
      if (exists[l] && !ruledOut[l]) bits |= static_cast<std::uint8_t>(1u << l);
    marks[w - wFrom] = bits;
  }
  for (int k = 0; k < ScreenSums::Count; ++k) Store(sums.Sum[k].data() + first, s[k]);
}

}  // namespace zet::analysis
