#include "view/picture_strategy.h"

#include <cmath>

namespace zet::view {
namespace {

Real TruncatedTick(Real index) {
  return std::trunc(index);
}

// Truncated after adding 0.801, and one lower when that is negative.
Real AllInOneFirstTick(Real index) {
  const Real first = std::trunc(index + 0.801L);
  return first < 0 ? first - 1 : first;
}

// By PictureKind.
constexpr PictureStrategy Strategies[] = {
    {LayOutStackedScreen, LayOutStackedExport, true, false, TruncatedTick},
    {LayOutAllInOneScreen, LayOutAllInOneExport, false, true, AllInOneFirstTick},
};

}  // namespace

const PictureStrategy& StrategyOf(PictureKind kind) {
  return Strategies[static_cast<int>(kind)];
}

}  // namespace zet::view
