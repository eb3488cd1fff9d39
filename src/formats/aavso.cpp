#include "formats/aavso.h"

#include <cmath>

#include "base/decimal_text.h"
#include "base/number_text.h"
#include "formats/table_export.h"

namespace zet::formats {

namespace {

constexpr char Delimiter = ',';

// A limit of the field list, in characters.
constexpr std::size_t StarLimit = 30, MagnitudeLimit = 8, ErrorLimit = 6, ChartLimit = 20,
                      NameLimit = 20;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty when the field fits the format.
std::string FieldRefusal(const std::string& label, const std::string& value, std::size_t limit) {
  if (value.find_first_of(",#\r\n") != std::string::npos)
    return label + ": \"" + value + "\" holds \",\" or \"#\"";
  if (value.size() > limit) return label + ": at most " + std::to_string(limit) + " characters";
  return {};
}

std::variant<std::optional<AavsoStar>, std::string> StarOf(const std::string& label,
                                                           const std::string& name,
                                                           const std::string& magnitude) {
  const std::string n = Trimmed(name), m = Trimmed(magnitude);
  if (n.empty() && m.empty()) return std::optional<AavsoStar>();
  if (n.empty() || m.empty()) return label + ": a name and a magnitude are both needed";
  if (std::string refusal = FieldRefusal(label, n, NameLimit); !refusal.empty()) return refusal;
  base::Real value = 0;
  if (!base::ParseDecimal(m, value) || !std::isfinite(value) || std::fabs(value) >= 100)
    return label + ": \"" + m + "\" is no magnitude";
  return std::optional<AavsoStar>(AavsoStar{n, value});
}

// Four decimals keep what photometry gives and fit the eight characters below 100 mag.
std::string Magnitude(base::Real value) {
  return base::FixedText(value, 0, 4);
}

// An uncertainty in at most six characters: fewer decimals for larger ones.
std::string ErrorText(double error) {
  for (int decimals = 4; decimals >= 0; --decimals) {
    std::string text = base::FixedText(error, 0, decimals);
    if (text.size() <= ErrorLimit) return text;
  }
  return "na";
}

}  // namespace

std::variant<AavsoFields, std::string> ParseAavsoFields(const AavsoFieldTexts& texts) {
  AavsoFields fields;
  fields.Observer = Trimmed(texts.Observer);
  fields.Star = Trimmed(texts.Star);
  fields.Filter = Trimmed(texts.Filter);
  fields.Chart = Trimmed(texts.Chart);
  fields.Transformed = texts.Transformed;
  if (fields.Observer.empty()) return std::string("the observer code is needed");
  if (fields.Star.empty()) return std::string("the star's name is needed");
  if (fields.Filter.empty()) return std::string("the filter is needed");
  const std::pair<const char*, const std::string*> checked[] = {{"observer code", &fields.Observer},
                                                                {"star", &fields.Star},
                                                                {"filter", &fields.Filter},
                                                                {"chart", &fields.Chart}};
  for (const auto& [label, value] : checked) {
    const std::size_t limit = value == &fields.Star ? StarLimit : ChartLimit;
    if (std::string refusal = FieldRefusal(label, *value, limit); !refusal.empty()) return refusal;
  }
  auto comparison = StarOf("comparison", texts.ComparisonName, texts.ComparisonMagnitude);
  if (auto* refusal = std::get_if<std::string>(&comparison)) return *refusal;
  fields.Comparison = std::get<std::optional<AavsoStar>>(comparison);
  auto check = StarOf("check", texts.CheckName, texts.CheckMagnitude);
  if (auto* refusal = std::get_if<std::string>(&check)) return *refusal;
  fields.Check = std::get<std::optional<AavsoStar>>(check);
  return fields;
}

AavsoReport AavsoText(const table::ObservationTable& table, int channel, const AavsoFields& fields,
                      const AavsoSources& sources) {
  AavsoReport report;
  const table::TimeScale& scale = table.Times;
  const std::string given = " (" + table::TimeScaleText(scale) + ")";
  if (!scale.Known()) {
    report.Refusal = "the time scale is not known: AAVSO takes JD or HJD on UTC";
    return report;
  }
  if (scale.Reference == table::TimeReference::Barycentric ||
      (scale.Standard != table::TimeStandard::Unknown &&
       scale.Standard != table::TimeStandard::Utc)) {
    report.Refusal = "AAVSO takes JD or HJD on UTC" + given;
    return report;
  }
  if (table.Values == table::ValueKind::Flux) {
    report.Refusal = "the values are fluxes: AAVSO takes magnitudes";
    return report;
  }
  if (channel < 1 || channel > table.ChannelCount) {
    report.Refusal = "there is no channel " + std::to_string(channel);
    return report;
  }
  const std::string na = "na";
  std::string text;
  auto line = [&text](const std::string& l) { text += l + "\r\n"; };
  line("#TYPE=EXTENDED");
  line("#OBSCODE=" + fields.Observer);
  line(std::string("#SOFTWARE=ZET ") + ZET_VERSION);
  line(std::string("#DELIM=") + Delimiter);
  line(scale.Reference == table::TimeReference::Heliocentric ? "#DATE=HJD" : "#DATE=JD");
  line("#OBSTYPE=CCD");
  line(
      "#STARID,DATE,MAGNITUDE,MAGERR,FILTER,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AIRMASS,GROUP,"
      "CHART,NOTES");
  const std::string comparison =
      fields.Comparison ? fields.Comparison->Name + "," + Magnitude(fields.Comparison->Magnitude)
                        : na + "," + na;
  const std::string check =
      fields.Check ? fields.Check->Name + "," + Magnitude(fields.Check->Magnitude) : na + "," + na;
  const auto& values = table.Channels[channel].Value;
  for (int r = 1; r <= table.RowCount; ++r) {
    if (!table.Present(r, channel)) continue;
    const base::Real value = values[r];
    const std::string magnitude = Magnitude(value);
    if (!std::isfinite(value) || magnitude.size() > MagnitudeLimit) {
      report.Refusal = "row " + std::to_string(r) + ": " + base::GeneralText(value) +
                       " is no magnitude the format holds";
      return report;
    }
    std::string error = na;
    if (const auto e = ErrorOf(table, r, channel); e && std::isfinite(*e) && *e > 0)
      error = ErrorText(*e);
    else if (sources.ComparisonSigma > 0)
      error = ErrorText(sources.ComparisonSigma);
    std::string airMass = na;
    if (sources.AirMass && sources.AirMassPresent &&
        static_cast<std::size_t>(r) < sources.AirMassPresent->size() &&
        (*sources.AirMassPresent)[r] && static_cast<std::size_t>(r) < sources.AirMass->size())
      airMass = base::FixedText((*sources.AirMass)[r], 0, 4);
    line(fields.Star + "," + base::FixedText(scale.Offset + table.Time[r], 0, 6) + "," + magnitude +
         "," + error + "," + fields.Filter + "," + (fields.Transformed ? "YES" : "NO") + ",STD," +
         comparison + "," + check + "," + airMass + "," + na + "," +
         (fields.Chart.empty() ? na : fields.Chart) + "," + na);
    ++report.Lines;
  }
  if (report.Lines == 0) {
    report.Refusal = "channel " + std::to_string(channel) + " holds no point";
    return report;
  }
  report.Text = std::move(text);
  return report;
}

}  // namespace zet::formats
