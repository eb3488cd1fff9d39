#include "formats/import.h"

#include <cctype>

#include "base/errors.h"
#include "base/line_reader.h"
#include "formats/delimited_reader.h"
#include "formats/fits_reader.h"
#include "formats/survey_tables.h"

namespace zet::formats {
namespace {

constexpr std::size_t BytesLooked = 4096;

bool EndsWith(const std::string& name, const char* ending) {
  const std::string_view end(ending);
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - end.size() + i])) != end[i])
      return false;
  return true;
}

std::string FirstBytes(const std::string& fileName) {
  std::string bytes;
  long long size = 0;
  try {
    base::ReadFilePrefix(fileName, BytesLooked, bytes, size);
  } catch (const base::IoError&) {
    return {};  // the reader that takes the file says why it cannot be read
  }
  return bytes;
}

ImportedTable DelimitedTable(const std::string& fileName, const ImportRequest& request) {
  const char delimiter = EndsWith(fileName, ".tsv") ? '\t' : 0;
  const DelimitedText text = ReadDelimitedText(fileName, delimiter);
  if (std::optional<ImportedTable> survey = SurveyTable(text, request)) return *survey;
  return WideTable(text, request);
}

}  // namespace

FileKind KindOf(const std::string& fileName, const ImportRequest& request) {
  for (const char* ending : {".fits", ".fit", ".fts", ".fits.gz"})
    if (EndsWith(fileName, ending)) return FileKind::Fits;
  if (EndsWith(fileName, ".csv") || EndsWith(fileName, ".tsv")) return FileKind::Delimited;
  if (request.Delimited) return FileKind::Delimited;
  const std::string bytes = FirstBytes(fileName);
  if (LooksFits(bytes)) return FileKind::Fits;
  // The system's own files keep their grammar, whatever their first line looks like.
  if (EndsWith(fileName, ".dat")) return FileKind::DataFile;
  return LooksDelimited(bytes) ? FileKind::Delimited : FileKind::DataFile;
}

void ReadFiles(table::ObservationTable& table, const std::vector<std::string>& files,
               table::LoadReport& report, const ImportRequest& request, base::Parallelism threads) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    switch (KindOf(files[i], request)) {
      case FileKind::DataFile:
        table::addchanel(table, files[i], report, threads);
        break;
      case FileKind::Delimited:
        AddChannels(table, DelimitedTable(files[i], request), files[i], report, threads);
        break;
      case FileKind::Fits: {
        ImportedTable imported = ReadFitsTable(files[i], request);
        std::string names = files[i];
        while (i + 1 < files.size() && KindOf(files[i + 1], request) == FileKind::Fits) {
          ImportedTable next = ReadFitsTable(files[i + 1], request);
          if (!AppendRows(imported, next)) break;
          names += " " + files[++i];
        }
        AddChannels(table, imported, names, report, threads);
        break;
      }
    }
  }
  if (request.Scale && !table.Times.Known()) table.Times = *request.Scale;
}

decltype(table::DocumentState::ChannelReader) ChannelReaderFor(ImportRequest request) {
  return [request = std::move(request)](table::ObservationTable& table,
                                        const std::vector<std::string>& files,
                                        table::LoadReport& report, base::Parallelism threads) {
    ReadFiles(table, files, report, request, threads);
  };
}

decltype(table::DocumentState::RowReader) RowReaderFor(ImportRequest request) {
  return [request = std::move(request)](table::ObservationTable& table, const std::string& file,
                                        table::LoadReport& report) {
    switch (KindOf(file, request)) {
      case FileKind::DataFile:
        table::ReadRowFile(table, file, report);
        break;
      case FileKind::Delimited:
        AddRows(table, DelimitedTable(file, request), file, report);
        break;
      case FileKind::Fits:
        AddRows(table, ReadFitsTable(file, request), file, report);
        break;
    }
    if (request.Scale && !table.Times.Known()) table.Times = *request.Scale;
  };
}

bool LooksDelimitedDat(const std::string& fileName) {
  return EndsWith(fileName, ".dat") && LooksDelimited(FirstBytes(fileName), ",;");
}

}  // namespace zet::formats
