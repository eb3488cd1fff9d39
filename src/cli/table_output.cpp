#include "cli/table_output.h"

#include <ostream>

#include "table/data_file_writer.h"

namespace zet::cli {

void WriteWholeTable(table::ObservationTable& table, const std::string& output,
                     const table::SessionSettings& settings, const table::DocumentState& document,
                     base::Parallelism threads, std::ostream& out) {
  table::WriteRequest request;
  request.SaveFirstRow = 1;
  request.SaveLastRow = table.RowCount;
  request.DeletedPointToken = settings.DeletedPointToken;
  request.LoadedFiles = document.LoadedFiles;
  request.Threads = threads;
  const std::string name = table::WriteTable(table, output, request);
  out << name << "\n" << name << ".log\n" << name << ".lov\n";
}

}  // namespace zet::cli
