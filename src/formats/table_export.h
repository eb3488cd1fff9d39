#pragma once
// The table as other programs read it: which rows and columns a write holds, under which names.
// The ECSV, CSV and FITS writers share it, so the three forms of one save hold the same cells.
#include <optional>
#include <string>
#include <vector>

#include "table/observation_table.h"

namespace zet::formats {

enum class TableFormat { Dat, Ecsv, Csv, Fits };

// "dat", "ecsv", "csv", "fits"; nothing for any other text.
std::optional<TableFormat> ParseTableFormat(const std::string& text);
// ".ecsv" and ".csv" (any case) say their form; every other name is the system's own data file.
TableFormat TableFormatOfName(const std::string& file);

struct ExportColumn {
  int Channel = 0;
  std::string Name;     // unique in the write; letters, digits, "_", "-", "." only
  bool Errors = false;  // an error column "<Name>_err" follows
};

// The light elements T_E = Epoch + Period E + Quadratic E^2 of a table whose Time holds phases
// (the phase curve, a fold); the epoch is on the table's time scale, the real times in SavedTime.
struct PhaseFold {
  base::Real Epoch = 0, Period = 0, Quadratic = 0;
};

struct ExportTable {
  std::vector<int> Rows;  // the rows holding a present cell in one of the columns
  std::vector<ExportColumn> Columns;
  std::string Unit;  // of every value column: "mag" for magnitudes, empty when not known
  // Set for a folded table: a "phase" column goes before the time, which is the real one.
  std::optional<PhaseFold> Fold;
};

// Rows first..last (clamped) of `channels`; a channel's name is its header word, else
// "channel_C". An error column goes with each channel while the value and error pairs are on.
ExportTable ExportTableOf(const table::ObservationTable& table, int first, int last,
                          const std::vector<int>& channels,
                          const std::optional<PhaseFold>& fold = std::nullopt);

// The time written for row r: the real time of a folded table, else Time.
base::Real ExportTimeOf(const table::ObservationTable& table, const ExportTable& columns, int r);

// The error of (row, channel), when the table holds one.
std::optional<double> ErrorOf(const table::ObservationTable& table, int row, int channel);

}  // namespace zet::formats
