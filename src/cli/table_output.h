#pragma once
// The table a command writes: its name by the rule of "-o" (cli/output_name.h) and, from
// "--format", the form for other programs.
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "formats/table_export.h"
#include "session/files.h"

namespace zet::cli {

// "--format ecsv|csv|fits|dat"; absent: the output name decides. Throws UsageError otherwise.
std::optional<formats::TableFormat> TakeTableFormat(Arguments& arguments);
session::SaveRequest TableOutput(const std::string& file,
                                 const std::optional<formats::TableFormat>& format);

}  // namespace zet::cli
