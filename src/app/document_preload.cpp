#include "app/document_preload.h"

#include <utility>

#include "formats/import.h"

namespace zet::app {

DocumentPreload::~DocumentPreload() {
  if (thread_.joinable()) thread_.join();
}

void DocumentPreload::Start(const std::string& fileName, base::Parallelism threads) {
  if (started_) return;
  started_ = true;
  file_ = fileName;
  // The document handed over keeps reading files from elsewhere, as the workspace's does.
  document_.ChannelReader = formats::ChannelReaderFor({});
  document_.RowReader = formats::RowReaderFor({});
  thread_ = std::thread([this, threads] {
    try {
      result_ = table::OpenDocument(table_, document_, settings_, {file_}, false, threads);
    } catch (...) {
      error_ = std::current_exception();
    }
  });
}

table::LoadResult DocumentPreload::Take(table::ObservationTable& table,
                                        table::DocumentState& document,
                                        table::SessionSettings& settings) {
  if (thread_.joinable()) thread_.join();
  started_ = false;
  table = std::move(table_);
  document = std::move(document_);
  settings = std::move(settings_);
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  return std::move(result_);
}

}  // namespace zet::app
