#pragma once
// Reads the command-line file on a second thread while Qt and the window start up, so that the
// first activation finds the document read. The records it fills are its own until Take().
#include <exception>
#include <string>
#include <thread>

#include "table/document.h"

namespace zet::app {

class DocumentPreload {
 public:
  DocumentPreload() = default;
  ~DocumentPreload();
  DocumentPreload(const DocumentPreload&) = delete;
  DocumentPreload& operator=(const DocumentPreload&) = delete;

  // Loads `fileName` as the command-line load does, into fresh records.
  void Start(const std::string& fileName, base::Parallelism threads);
  bool StartedFor(const std::string& fileName) const { return started_ && fileName == file_; }
  // Waits for the load and moves its records into the caller's; rethrows the load's error after
  // handing over what was read before it.
  table::LoadResult Take(table::ObservationTable& table, table::DocumentState& document,
                         table::SessionSettings& settings);

 private:
  bool started_ = false;
  std::string file_;
  std::thread thread_;
  table::ObservationTable table_;
  table::DocumentState document_;
  table::SessionSettings settings_;
  table::LoadResult result_;
  std::exception_ptr error_;
};

}  // namespace zet::app
