#pragma once
// The simulated eclipses of timing_reference.py, drawn here with the same integer generator and
// the same double arithmetic, so that both see the same points.
#include <cmath>
#include <cstdint>
#include <vector>

#include "timing_reference.h"

namespace zet::analysis::testing {

class Lcg {
 public:
  explicit Lcg(std::uint64_t seed) : state_(seed) {}
  double Next() {
    state_ = (1103515245u * state_ + 12345u) % (std::uint64_t(1) << 31);
    return static_cast<double>(state_) / static_cast<double>(std::uint64_t(1) << 31);
  }
  double Normal() {
    double sum = 0;
    for (int k = 0; k < 12; ++k) sum += Next();
    return sum - 6.0;
  }

 private:
  std::uint64_t state_;
};

struct Eclipse {
  std::vector<long double> Times, Values;
};

inline Eclipse Simulate(const reference::EclipseCase& c) {
  Lcg gen(c.Seed);
  Eclipse e;
  const double step = (c.End - c.Start) / c.Points;
  for (int i = 0; i < c.Points; ++i) {
    const double jitter = c.Jitter * (gen.Next() - 0.5);
    const double t = c.Start + (i + 0.5 + jitter) * step;
    const double sigma = t < c.Minimum ? c.Before : c.After;
    const double x = (t - c.Minimum) / reference::Width;
    const double noise = sigma * gen.Normal();
    e.Times.push_back(t);
    e.Values.push_back(10.0 + reference::Depth * std::exp(-0.5 * x * x) + noise);
  }
  return e;
}

}  // namespace zet::analysis::testing
