#include "formats/import_request.h"

#include "base/decimal_text.h"

namespace zet::formats {

std::variant<ImportRequest, ImportRefusal> ParseImportFields(const ImportFields& fields) {
  ImportRequest request;
  request.TimeColumn = fields.Time;
  if (!fields.Columns.empty()) {
    std::string rest = fields.Columns;
    for (std::size_t comma; (comma = rest.find(',')) != std::string::npos;) {
      request.Columns.push_back(rest.substr(0, comma));
      rest.erase(0, comma + 1);
    }
    request.Columns.push_back(rest);
    for (const std::string& column : request.Columns)
      if (column.empty()) return ImportRefusal{"columns", "an empty column name"};
  }
  request.BandColumn = fields.Band;
  request.ObjectColumn = fields.Object;
  if (fields.Flux == "sap")
    request.Flux = FluxColumn::Sap;
  else if (!fields.Flux.empty() && fields.Flux != "pdcsap")
    return ImportRefusal{"flux", "pdcsap or sap"};
  if (!fields.QualityMask.empty()) {
    int mask = 0;
    if (!base::ParseInteger(fields.QualityMask, mask) || mask < 0)
      return ImportRefusal{"quality-mask", "an integer of 0 to 2147483647"};
    request.QualityMask = static_cast<std::uint32_t>(mask);
  }
  request.Errors = fields.Errors;
  request.Delimited = fields.Delimited;
  if (!fields.Scale.empty()) {
    request.Scale = table::ParseTimeScale(fields.Scale);
    if (!request.Scale)
      return ImportRefusal{"time-scale",
                           "JD, HJD or BJD with _UTC, _TT or _TDB and \"-OFFSET\", "
                           "or MJD, RJD, BTJD, BKJD"};
  }
  return request;
}

ImportFields ImportFieldsOf(const ImportRequest& request) {
  ImportFields fields;
  fields.Time = request.TimeColumn;
  for (const std::string& column : request.Columns)
    fields.Columns += (fields.Columns.empty() ? "" : ",") + column;
  fields.Band = request.BandColumn;
  fields.Object = request.ObjectColumn;
  if (request.Flux == FluxColumn::Sap) fields.Flux = "sap";
  if (request.QualityMask != ImportRequest().QualityMask)
    fields.QualityMask = std::to_string(request.QualityMask);
  fields.Errors = request.Errors;
  fields.Delimited = request.Delimited;
  if (request.Scale) fields.Scale = table::TimeScaleText(*request.Scale);
  return fields;
}

}  // namespace zet::formats
