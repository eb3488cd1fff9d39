#pragma once
// What the user said about how to read a foreign file: the shell's options, the window's choice.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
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

// The import choices as typed: the shell's options and the window's dialog fields alike. Empty
// text is the default.
struct ImportFields {
  std::string Time, Columns, Band, Object, Flux, QualityMask, Scale;
  bool Errors = false, Delimited = false;
  bool operator==(const ImportFields&) const = default;
};
// Why a field is not taken: Field is the shell option's name without "--" ("columns",
// "time-scale").
struct ImportRefusal {
  std::string Field;
  std::string Reason;
};
// The one check of the import choices: COL,... without an empty name, pdcsap or sap, a mask of
// 0 to 2147483647, a time scale that table::ParseTimeScale takes.
std::variant<ImportRequest, ImportRefusal> ParseImportFields(const ImportFields& fields);
// The fields that give `request` back.
ImportFields ImportFieldsOf(const ImportRequest& request);

}  // namespace zet::formats
