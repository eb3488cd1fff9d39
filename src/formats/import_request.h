#pragma once
// What the user said about how to read a foreign file: the shell's options, the window's choice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "table/time_scale.h"

namespace zet::formats {

enum class FluxColumn { Pdcsap, Sap };

struct ImportRequest {
  std::string TimeColumn;            // by name or number from 1; empty: found from the names
  std::vector<std::string> Columns;  // the value columns; empty: every numeric column
  std::string BandColumn;            // a long table's band; empty: the survey's own
  std::string ObjectColumn;          // a long table's object; empty: none
  FluxColumn Flux = FluxColumn::Pdcsap;
  std::uint32_t QualityMask = 0xFFFFFFFFu;  // QUALITY bits that make a cell absent
  bool Errors = false;     // a value column's error follows it as a channel of its own
  bool Delimited = false;  // a ".dat" file read as a delimited table
  // For files that do not state their time scale.
  std::optional<table::TimeScale> Scale;
};

}  // namespace zet::formats
