#include "cli/output_name.h"

#include "table/data_file_writer.h"

namespace zet::cli {

const char* const OutputNameRule =
    "-o OUT names the file written as given; an OUT without an extension gets the command's\n"
    "own (\".dat\" for tables, \".jpg\" for pictures, \".txt\" for AAVSO reports). Every\n"
    "command lists the files it wrote on standard output; --quiet leaves the list out.\n";

std::string OutputName(const std::string& given, const std::string& extension) {
  return table::NameWithExtension(given, extension);
}

}  // namespace zet::cli
