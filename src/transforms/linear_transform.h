#pragma once
// "y=y+ const": y = b y + a + d s_k on a channel or the time, for every row or the cursor's.
#include <array>
#include <string>

#include "table/observation_table.h"
#include "transforms/data_transforms.h"

namespace zet::transforms {

using base::Real;

// Kept by the dialog between openings.
struct LinearTransformSettings {
  Real A = 0;                  // additive constant
  Real B = 1;                  // factor
  Real D = 0;                  // factor of the second term
  int K = 1;                   // slot of the second term: 0 the time, 1..52 a channel
  bool AllPoints = true;       // clear: the cursor row only
  bool CurrentChannel = true;  // clear: the target is the time
};

struct LinearTransformFields {
  std::string A, B, D, K;
};

struct LinearTransformParse {
  bool Accepted = false;             // all four boxes parse: the dialog closes
  std::array<bool, 4> Parsed{};      // per box a, b, d, k: blue when parsed, red when not
  LinearTransformSettings Settings;  // a box that does not parse is reset: a 0, b 1, d 0, k 0
};

// "." and "," are both decimal points; k is an integer slot 0..52.
LinearTransformParse ParseLinearTransformFields(const LinearTransformFields& fields,
                                                LinearTransformSettings kept);

// Applies the transform; every row is changed, present or not. The table is not sorted again. A
// result that is not a finite number keeps the old value and makes a present cell absent (a time
// stays as it was); both are counted in the message.
TransformOutcome LinearTransform(table::ObservationTable& table,
                                 const LinearTransformSettings& settings, int cursorRow,
                                 int cursorChannel);

}  // namespace zet::transforms
