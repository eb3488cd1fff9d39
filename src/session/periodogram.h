#pragma once
// "periodogram" as operations: the scan of the document, and the scan of the nights of the list
// ("Batch mode") with their summary. The window and zet-batch check the fields with the dialog's
// rule (analysis::CheckPeriodogramFields) and run these; the scans name and write the files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/method_scan.h"
#include "analysis/periodogram.h"
#include "analysis/periodogram_spectra.h"
#include "analysis/periodogram_summary.h"
#include "base/text_file.h"
#include "session/outcome.h"
#include "session/workspace.h"
#include "table/data_file_reader.h"
#include "table/data_file_writer.h"

namespace zet::session {

// The list of nights and the summary of their scans, by their fixed names.
inline constexpr const char* NightListFile = "table.obs";
inline constexpr const char* BatchSummaryFile = "period.dat";

// Why the dialog holds "OK" back for the span: "Delta t=T D_phi=D  must be <0.1: hint", then the
// fewest test frequencies for D_phi <= 0.1 ("; --frequencies N is the fewest ...") or that none
// up to analysis::MaxFrequencyCount would do.
std::string SpanRefusal(const analysis::PeriodogramCheck& check);
// The count a scan without one took from the span (analysis::PeriodogramCheck::CountChosen).
std::string ChosenCountNote(const analysis::PeriodogramCheck& check);

struct PeriodogramRequest {
  analysis::PeriodogramSettings Grid;  // as the dialog's check accepted it
  bool UseSigma = false;
  bool AllChannels = false;
  // The search, as analysis::CheckMethodFields accepted it; least squares unless another.
  analysis::MethodSettings Method{};
  std::string OutputFolder = {};  // where the two files go; empty: beside the document
  // Least squares writes the ".p" file only, no ".dat": a survey that wants the summary.
  bool ParametersOnly = false;
  // Least squares also writes STEMpStM.amp, theta and the semi-amplitude of every channel.
  bool Amplitude = false;
  // Least squares also writes STEM.win, the spectral window of channel 1's times over the grid.
  bool Window = false;
  // Above 0: where Baluev's form does not cover the model, the highest peak's false-alarm
  // probability from this many shuffles of the values (analysis::PermutationFalseAlarmOf).
  int FalseAlarmTrials = 0;
  std::uint64_t FalseAlarmSeed = 1;
};

inline constexpr int ListedWindowPeaks = 5;

// The spectral window of channel 1's times in the fit rows (the workspace's switches) at
// fMin + k df, k = 0..count-1; the times' span in `span` when given.
std::vector<double> SpectralWindowOf(const Workspace& work, base::Real fMin, base::Real df,
                                     int count, double* span = nullptr);

// The stem of the periodogram's files of `documentPath`: beside it, or in `folder` when given.
std::string PeriodogramStemIn(const std::string& folder, const std::string& documentPath);

// What a scan of the document left.
struct PeriodogramScan {
  // Stopped by the progress callback: no file written, the workspace as it was.
  bool Stopped = false;
  // Messages: the scan's message (the channels not computed, the time passed). FilesWritten:
  // the ".p" and the ".dat" file, none when no channel was computed. View when it hid the fit.
  session::Outcome Outcome;
  analysis::PeriodogramResult Result;
  // Channel 1's highest peaks with the false-alarm probability (Index 0, File the document),
  // when channel 1 was computed.
  std::optional<analysis::SummaryRow> Peaks;
  // The search of another method than least squares, whether computed or not (then Result and
  // Peaks are empty).
  std::optional<analysis::MethodScanResult> Method;
  // With Window: the highest peaks of the spectral window, also in the messages.
  std::vector<analysis::WindowPeak> WindowPeaks;
};

// The scan of the document's fit rows and channels with the workspace's fit switches, as stem
// + "p" s "t" m + ".p" and ".dat" beside the document. Another method searches channel 1 into its
// own file (analysis::MethodFileName), its message naming the best period, and leaves the fit
// shown. The ".amp" and ".win" files are committed with the other two when asked for; the
// window's peaks follow the scan's message. Takes the request's grid and switches into the workspace (given back when stopped); the
// least-squares scan hides the fit afterwards. `progress` is asked from the scan's threads;
// `batch`, when given, takes the files over instead of committing them. The files may not replace
// a loaded file, or one of `runFiles` when given (the files of a many-file run). Throws
// base::IoError.
PeriodogramScan ScanPeriodogram(Workspace& work, const PeriodogramRequest& request,
                                const analysis::ScanProgress& progress = {},
                                base::ReplacementBatch* batch = nullptr,
                                const table::LoadedIdentities* runFiles = nullptr);

// "Open periodogram": the ".dat" periodogram of the last scan becomes the document's file, for
// the reload to read; false, and nothing changed, when there is none to read.
bool TakeLastPeriodogram(Workspace& work);

// "highest peak: period P, theta T, false-alarm probability F", with the method when it is not
// Baluev's.
std::string PeakText(const analysis::SummaryRow& peaks);

// The lines of `folder`/"table.obs" (empty folder: the current one); nullopt without that file.
std::optional<std::vector<std::string>> ReadNightList(const std::string& folder);

struct NightsRequest {
  PeriodogramRequest Scan;
  std::vector<std::string> ListLines;  // the list's lines: first word of each, a night's stem
  // Where the nights' stems start and "period.dat" is written; empty: the current folder.
  std::string Folder;
};

struct NightsScan {
  bool Stopped = false;  // the nights scanned before keep their files; no summary
  // Messages: the time passed, then the report's notes; FilesWritten: the ".p" and ".dat" of
  // each night computed, then "period.dat".
  session::Outcome Outcome;
  int Nights = 0;
  int NightsComputed = 0;  // the nights whose channel 1 was computed; they make the summary
  std::string SummaryFile;
  // The lines of the night files that were left out, and the nights not computed.
  table::LoadReport Report;
  double Seconds = 0;
};

// "Batch mode": each night of the list read into a table of its own (the document stays), its
// channel 1 scanned as stem's two files, then the summary "period.dat" over the nights. Takes the
// request's grid and switches into the workspace as ScanPeriodogram does. Throws base::IoError.
NightsScan ScanNights(Workspace& work, const NightsRequest& request,
                      const analysis::ScanProgress& progress = {});

}  // namespace zet::session
