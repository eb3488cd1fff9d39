#pragma once
// One Run function and one help text per sub-command; each is defined in its own file.
#include <iosfwd>
#include <string>
#include <vector>

namespace zet::cli {

// A const pointer at namespace scope has internal linkage by default. The `extern` here gives the
// help texts external linkage, provided that the defining file includes this header; without it
// the definition would stay private to that file and linking would fail.
extern const char* const InfoHelp;
int RunInfo(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const SaveHelp;
int RunSave(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const ExportAavsoHelp;
int RunExportAavso(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const FitHelp;
int RunFitCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const PeriodogramHelp;
int RunPeriodogramCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const MeansHelp;
int RunMeansCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

// Takes the output file as its first operand, unlike the commands that name it with -o.
extern const char* const SummaryMergeHelp;
int RunSummaryMerge(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const ComparisonHelp;
int RunComparisonCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const BarycentricHelp;
int RunBarycentric(std::vector<std::string> args, std::ostream& out, std::ostream& err);

// Unlike the save, merge and transform commands, this one may use the network and may update the
// stars list as a side effect.
extern const char* const ResolveHelp;
int RunResolve(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const FoldHelp;
int RunFoldCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const FrequenciesHelp;
int RunFrequenciesCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const RefineHelp;
int RunRefineCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const ExtremaHelp;
int RunExtremaCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const OcHelp;
int RunOcCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);
extern const char* const EphemerisHelp;
int RunEphemerisCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const AirMassHelp;
int RunAirMass(std::vector<std::string> args, std::ostream& out, std::ostream& err);
extern const char* const ExtinctionHelp;
int RunExtinction(std::vector<std::string> args, std::ostream& out, std::ostream& err);

extern const char* const PredictHelp;
int RunPredict(std::vector<std::string> args, std::ostream& out, std::ostream& err);

// Points into a string that is assembled during start-up, so it must not be read from the
// initialiser of a global in another file, where the order of initialisation is not fixed.
extern const char* const TransformHelp;
int RunTransform(std::vector<std::string> args, std::ostream& out, std::ostream& err);
extern const char* const RandomHelp;
int RunRandom(std::vector<std::string> args, std::ostream& out, std::ostream& err);

// Built only where QtGui is found: it draws the exported picture.
extern const char* const PlotHelp;
int RunPlotCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err);

}  // namespace zet::cli
