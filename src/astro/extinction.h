#pragma once
// The extinction fit: for each of the first stars, its magnitude as a straight line of the air
// mass (zero point and extinction coefficient with their errors), and its lines with the
// catalogue's magnitude and colour index of the star, for the file the caller writes.
#include <optional>
#include <string>
#include <vector>

#include "analysis/normal_system.h"
#include "astro/air_mass.h"
#include "table/observation_table.h"

namespace zet::astro {

// Star j of the catalogue is channel j.
struct CatalogueStar {
  Real Magnitude = 0;    // M_j
  Real ColourIndex = 0;  // C_j
};

// The first line holds the number m of stars, each of the next m lines a magnitude and a colour
// index; the rest of a line is ignored. Throws IoError, or ConversionError naming the line.
std::vector<CatalogueStar> ReadExtinctionCatalogue(const std::string& fileName);

struct ExtinctionLine {
  bool Fitted = false;
  std::string Reason;  // why there are no numbers, when not Fitted
  int Points = 0;
  Real ZeroPoint = 0, ZeroPointError = 0;
  Real Coefficient = 0, CoefficientError = 0;
};

struct ExtinctionResult {
  std::vector<ExtinctionLine> Lines;  // one per catalogue star
  bool MeanExists = false;
  Real MeanAirMass = 0;
};

// A catalogue with more stars than the table has data channels (those below the air mass's own
// channel, once computed) would fit the air mass against itself: the refusal naming both counts.
std::optional<std::string> CatalogueRefusal(std::size_t stars, const table::ObservationTable& table,
                                            const AirMass& airMass);

// y = a + k X over the present points of each star's channel that have an air mass, weights 1.
// The inverse 2 x 2 normal matrix and the solution become the channel's system in `system`.
ExtinctionResult FitExtinction(const table::ObservationTable& table, const AirMass& airMass,
                               const std::vector<CatalogueStar>& catalogue,
                               analysis::NormalSystem& system);

// The chosen name with ".dat" appended unless it ends in "dat" or "DAT".
std::string ExtinctionOutputName(const std::string& chosen);

// C, M, a, sigma a, k, sigma k per star in the 23-character form, then the mean air mass.
std::vector<std::string> ExtinctionLines(const std::vector<CatalogueStar>& catalogue,
                                         const ExtinctionResult& result);

}  // namespace zet::astro
