#pragma once
// Everything a session holds for the whole run, in one place: the table, the view, the document
// and its settings, the records of the computations. The window owns one (with its own picture
// state beside it), zet-batch makes one per run; the operations change it in place.
//
// Folder session/: the operations of both front ends. Plain C++, includes the layers below only.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/binning.h"
#include "analysis/ephemeris.h"
#include "analysis/extrema.h"
#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "analysis/period_resampling.h"
#include "analysis/periodogram_settings.h"
#include "analysis/polynomial_fit.h"
#include "astro/air_mass.h"
#include "base/thread_pool.h"
#include "formats/import.h"
#include "reduction/comparison_solution.h"
#include "session/edit_journal.h"
#include "table/document.h"
#include "table/key_files.h"
#include "table/observation_table.h"
#include "table/settings_file.h"
#include "view/export_settings.h"
#include "view/phase_colours.h"
#include "view/symbol_settings.h"
#include "view/view_state.h"

namespace zet::session {

// The row range and the one-shot switch of the next table write.
struct WriteState {
  int SaveFirstRow = 1;
  int SaveLastRow = 0;
  bool SaveCurrentChannelOnly = false;
};

struct Workspace {
  // Loads read the files from elsewhere too, as they say they are to be read.
  Workspace() {
    Document.ChannelReader = formats::ChannelReaderFor({});
    Document.RowReader = formats::RowReaderFor({});
  }

  table::ObservationTable Table;
  // Every edit of the table, for Ctrl+Z and its redo.
  EditJournal Journal;
  view::ViewState View;
  table::DocumentState Document;
  // How the loads read files from elsewhere; the document's reader follows it.
  formats::ImportRequest Import;
  // The settings of zet.ini; its DeletedPointToken is what the writers put for an absent cell.
  table::SessionSettings Settings;
  WriteState Write;
  // The artificial comparison star: what the weight determination found, what "Open ini File"
  // read, what "Save ini File" writes.
  reduction::ComparisonSolution Comparison;
  view::SymbolSettings Symbol;
  view::ExportSettings Export;  // "Size of the pictures", as last confirmed
  // The selection list, the line catalogue and the value under the pointer, for the keys.
  table::KeyOnlyState Keys;
  // The threads a parallel computation may use: the front end's choice.
  base::Parallelism Threads;

  bool PictureSaved = true;  // the picture has not changed since start or its last save
  // table::DataDigest of the data as last loaded or saved whole.
  std::uint64_t SavedDataDigest = 0;
  char DecimalPoint = '.';
  bool CommandLineDone = false;
  // Something was loaded and drawn; view commands and keys act only then.
  bool DataLoaded = false;
  // The file dialogs start here: the command-line file, or the last chosen file.
  std::string DialogStart;

  // The main fit: its model, its least-squares systems, whether it is shown, the phase ranges.
  analysis::FitSettings Fit;
  analysis::NormalSystem Normal;
  analysis::FitShown FitShown;
  // The refits that give the refined periods errors beside the formal ones; none by default.
  analysis::PeriodResamplingRequest CorrectionRefits;
  analysis::PhaseRanges PhaseRanges;
  analysis::PeriodogramSettings Periodogram;
  // The last extremum timed by the local fits, and whether the picture marks it.
  analysis::LocalExtremum Extremum;
  bool ExtremumTimed = false;
  bool ExtremumMarkOn = false;
  // The ".dat" file of the last periodogram scan, for "Open periodogram".
  std::string LastPeriodogramFile;

  // The fit settings the phase-curve mode replaced, to be given back when it ends; the colours
  // of the phase picture and the lines of the all-in-one picture.
  analysis::SavedFitSettings PhaseSavedFit;
  view::PhaseColourSettings PhaseColours;
  view::AllInOneSettings AllInOneLines;

  // Whether the running means and line fits are drawn, and how the night files are named.
  analysis::BinningSwitches Binning;

  // The air mass of every row from the last "z(m)", for "ex1".
  astro::AirMass AirMass;

  // The interval the last interpolation used, for the "Set interval" box.
  base::Real InterpolationInterval = 0;
};

}  // namespace zet::session
