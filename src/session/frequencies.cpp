#include "session/frequencies.h"

#include <sstream>

#include "analysis/channel_points.h"
#include "analysis/prewhitening_report.h"
#include "base/decimal_text.h"
#include "session/report_file.h"

namespace zet::session {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ReportPart LinesPart(const std::string& file, std::vector<std::string> lines) {
  return {file, [lines = std::move(lines)](const LinePut& put) {
            for (const std::string& line : lines) put(line);
          }};
}

}  // namespace

std::variant<FrequencyRequest, std::string> FrequencyRequestOf(
    const analysis::PrewhiteningFields& fields, const std::string& channel, int channelCount,
    const std::string& tableFile, const std::string& residualFile,
    const std::string& windowFile) {
  FrequencyRequest request;
  if (std::string refusal = analysis::ParsePrewhiteningFields(fields, request.Settings);
      !refusal.empty())
    return refusal;
  if (!channel.empty() && (!base::ParseInteger(channel, request.Channel) || request.Channel < 1 ||
                           request.Channel > channelCount))
    return "--channel: there is no channel " + channel + "; the file gives " +
           std::to_string(channelCount);
  if (!tableFile.empty() && !EndsWith(tableFile, ".ecsv") && !EndsWith(tableFile, ".csv"))
    return std::string("-o: the frequency table is written as .ecsv or .csv");
  request.TableFile = tableFile;
  request.ResidualFile = residualFile;
  request.WindowFile = windowFile;
  return request;
}

analysis::PrewhiteningFields PrewhiteningFieldsOfLine(const std::string& line) {
  analysis::PrewhiteningFields fields;
  std::string* const order[] = {&fields.Max, &fields.Snr, &fields.FMin, &fields.FMax, &fields.Box};
  std::istringstream words(line);
  std::string word;
  for (std::string* field : order)
    if (words >> word) *field = word;
  return fields;
}

std::string ResidualFileOf(const std::string& tableFile) {
  const std::size_t dot = tableFile.find_last_of('.');
  const std::size_t slash = tableFile.find_last_of('/');
  const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (extension ? tableFile.substr(0, dot) : tableFile) + "_residuals.dat";
}

FrequencySearch FindFrequencies(Workspace& work, const FrequencyRequest& request,
                                const analysis::PrewhiteningProgress& progress) {
  FrequencySearch search;
  const analysis::ChannelPoints points = analysis::GatherChannelPoints(
      work.Table, {1, work.Table.RowCount}, request.Channel, false, work.Threads);
  const std::vector<long double> time(points.Time.begin(), points.Time.end());
  const std::vector<double> value(points.Value.begin(), points.Value.end());
  search.Result = analysis::Prewhiten(time, value, request.Settings, work.Threads, progress);
  const analysis::PrewhiteningResult& result = search.Result;
  if (!result.Refusal.empty()) {
    search.Outcome = Outcome::Refuse(result.Refusal);
    return search;
  }
  std::string report;
  for (const std::string& line : analysis::PrewhiteningReportLines(result, request.Settings))
    report += (report.empty() ? "" : "\n") + line;
  search.Outcome.Messages.push_back(report);
  search.Outcome.Caption = "Frequencies";
  if (result.Cancelled) return search;  // no file from a search that did not end
  std::vector<ReportPart> parts;
  if (!request.TableFile.empty())
    parts.push_back(LinesPart(request.TableFile, analysis::FrequencyTableLines(
                                                     result, EndsWith(request.TableFile, ".ecsv"))));
  if (!request.ResidualFile.empty())
    parts.push_back(LinesPart(request.ResidualFile, analysis::ResidualLines(result)));
  if (!request.WindowFile.empty())
    parts.push_back(LinesPart(request.WindowFile,
                              analysis::SpectralWindowLines(result, request.Settings.FMin,
                                                            work.Threads)));
  WriteReportFiles(parts, work.Document.LoadedFiles);
  for (const ReportPart& part : parts) search.Outcome.FilesWritten.push_back(part.File);
  return search;
}

}  // namespace zet::session
