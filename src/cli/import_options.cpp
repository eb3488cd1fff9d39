#include "cli/import_options.h"

#include "formats/import.h"
#include "session/import_choices.h"

namespace zet::cli {

const char* const ImportOptionsHelp =
    "Files from elsewhere (\".csv\", \".tsv\", FITS light curves, a first line of column names):\n"
    "  --time COL        the time column, by name or number from 1 (default: found from the\n"
    "                    names, else the first)\n"
    "  --columns C,...   the value columns, by name or number (default: every numeric column)\n"
    "  --band COL        the band of a table of one row per observation: one channel per band\n"
    "                    (default: the survey's own band column)\n"
    "  --object COL      its object: one channel per object and band (default: none)\n"
    "  --flux F          the flux of a TESS or Kepler light curve: pdcsap or sap\n"
    "                    (default: pdcsap)\n"
    "  --quality-mask N  the QUALITY bits that make a FITS cell absent, 0 to 2147483647\n"
    "                    (default: every bit)\n"
    "  --errors          each value's error column becomes the channel after it (default: off)\n"
    "  --delimited       a \".dat\" file read as a delimited table (default: the data-file\n"
    "                    grammar)\n"
    "  --time-scale S    what the times are when the file does not say: JD, HJD or BJD with\n"
    "                    _UTC, _TT or _TDB and \"-OFFSET\" in days, or MJD, RJD, BTJD, BKJD\n"
    "                    (default: what the file says, else unknown)\n";

formats::ImportRequest TakeImportOptions(Arguments& arguments) {
  formats::ImportFields fields;
  for (auto [option, field] : {std::pair{"--time", &fields.Time},
                               {"--columns", &fields.Columns},
                               {"--band", &fields.Band},
                               {"--object", &fields.Object},
                               {"--flux", &fields.Flux},
                               {"--quality-mask", &fields.QualityMask},
                               {"--time-scale", &fields.Scale}})
    if (auto value = arguments.TakeValue(option)) {
      // Given but empty is not the default.
      if (value->empty()) throw UsageError(std::string(option) + ": an empty value");
      *field = *value;
    }
  fields.Errors = arguments.TakeFlag("--errors");
  fields.Delimited = arguments.TakeFlag("--delimited");
  auto parsed = formats::ParseImportFields(fields);
  if (const auto* refusal = std::get_if<formats::ImportRefusal>(&parsed))
    throw UsageError("--" + refusal->Field + ": " + refusal->Reason);
  return std::get<formats::ImportRequest>(std::move(parsed));
}

void RefuseDelimitedDat(const formats::ImportRequest& request,
                        const std::vector<std::string>& files) {
  if (request.Delimited) return;
  for (const std::string& file : files)
    if (formats::LooksDelimitedDat(file))
      throw UsageError(file +
                       ": a table of names and fields separated by commas or semicolons; "
                       "--delimited reads it as one");
}

void UseImport(session::Workspace& work, const formats::ImportRequest& request,
               const std::vector<std::string>& files) {
  RefuseDelimitedDat(request, files);
  session::ChooseImport(work, request);
}

}  // namespace zet::cli
