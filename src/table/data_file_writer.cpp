#include "table/data_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "table/data_file_reader.h"

namespace zet::table {
namespace {

// The caption of a loaded channel is the source file followed by "  1" (the file had an "END"
// line) or "  0".
bool HasSourceSuffix(const std::string& caption) {
  std::size_t n = caption.size();
  return n >= 4 && caption[n - 3] == ' ' && caption[n - 2] == ' ' &&
         (caption[n - 1] == '0' || caption[n - 1] == '1');
}

std::string SourceFileOf(const std::string& caption) {
  return HasSourceSuffix(caption) ? caption.substr(0, caption.size() - 3) : caption;
}

// Pairs the error channels again however the write ends.
class ErrorPairsGuard {
 public:
  explicit ErrorPairsGuard(ObservationTable& table) : table_(table), active_(table.ErrorPairsOn) {
    if (active_) RestoreErrorChannels(table_);
  }
  ~ErrorPairsGuard() {
    if (active_) ExtractErrorChannels(table_);
  }
  ErrorPairsGuard(const ErrorPairsGuard&) = delete;
  ErrorPairsGuard& operator=(const ErrorPairsGuard&) = delete;

 private:
  ObservationTable& table_;
  bool active_;
};

// Whether MergeEqualTimes would leave the table as it is: no two neighbouring rows share a time
// and every row has a present channel. A loaded table is already merged, and the check costs a
// fraction of the merge and of its bookkeeping below.
bool AlreadyMerged(const ObservationTable& table) {
  const int channels = std::min(table.ChannelCount, MaxChannels);
  for (int r = 1; r <= table.RowCount; ++r) {
    if (r >= 2 && table.Time[r] == table.Time[r - 1]) return false;
    bool any = false;
    for (int c = 1; c <= channels && !any; ++c) any = table.Present(r, c);
    if (!any) return false;
  }
  return true;
}

// MergeEqualTimes, with the requested row range carried along: the rows the merge removes or
// moves up would otherwise shift a window given in rows before the merge.
void MergeKeepingRange(ObservationTable& table, int& firstRow, int& lastRow) {
  const int before = table.RowCount;
  if (AlreadyMerged(table)) return;
  if (before < 1) {
    MergeEqualTimes(table);
    return;
  }
  // SavedTime travels with its row through the merge; lend it the original row numbers.
  std::vector<Real> savedTime(table.SavedTime.begin(), table.SavedTime.begin() + before + 1);
  for (int r = 1; r <= before; ++r) table.SavedTime[r] = r;
  MergeEqualTimes(table);
  int newFirst = table.RowCount + 1, newLast = 0;
  for (int k = 1; k <= table.RowCount; ++k) {
    int original = static_cast<int>(table.SavedTime[k]);
    table.SavedTime[k] = savedTime[original];
    if (original >= firstRow && newFirst > table.RowCount) newFirst = k;
    if (original <= lastRow) newLast = k;
  }
  firstRow = newFirst;
  lastRow = newLast;
}

Real ValueOf(const ObservationTable& table, int row, int channel) {
  const auto& values = table.Channels[channel].Value;
  return static_cast<std::size_t>(row) < values.size() ? values[row] : Real(0);
}

// Bytes appended without the per-character bookkeeping of std::string: room is made once per
// row, and the row is written through a pointer.
class TextBuffer {
 public:
  char* Room(std::size_t bytes) {
    if (size_ + bytes > capacity_) {
      const std::size_t capacity = std::max(2 * capacity_, size_ + bytes);
      std::unique_ptr<char[]> grown(new char[capacity]);
      if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
      bytes_ = std::move(grown);
      capacity_ = capacity;
    }
    return bytes_.get() + size_;
  }
  void Advance(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }
  void Append(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void Clear() { size_ = 0; }
  std::string_view View() const { return std::string_view(bytes_.get(), size_); }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

// The table file's rows as text: the data lines, the ".log" flags and the ".lov" marks.
struct TableText {
  TextBuffer Data, Flags, Marks;
};

constexpr int RowsPerBlock = 2048;

// Formats rows of the table file; reads the table only, so blocks of rows can be formatted on
// several threads at once.
class TableRowFormat {
 public:
  TableRowFormat(const ObservationTable& table, const WriteRequest& request, int lastRow)
      : time_(table.Time.data()),
        shown_(std::min(table.ShownChannels, MaxChannels)),
        token_(request.DeletedPointToken.empty() ? std::string("r") : request.DeletedPointToken),
        channelOnly_(request.SaveCurrentChannelOnly),
        cursor_(request.CursorChannel >= 1 && request.CursorChannel <= MaxChannels
                    ? request.CursorChannel
                    : 0),
        rowBound_(2 + static_cast<std::size_t>(base::MaxFastFixedLength) * (shown_ + 2) +
                  (token_.size() + 2) * shown_) {
    // Rows past a column's end count as absent, as ObservationTable::Present has it.
    const std::size_t rows = static_cast<std::size_t>(std::max(lastRow, 0)) + 1;
    for (int c = 1; c <= MaxChannels; ++c) {
      const Channel& channel = table.Channels[c];
      if (channel.PointFlag.size() >= rows && channel.Value.size() >= rows) {
        value_[c] = channel.Value.data();
        flag_[c] = channel.PointFlag.data();
      }
      if (table.EditMark[c].size() >= rows) mark_[c] = table.EditMark[c].data();
    }
  }

  void Rows(int first, int last, TableText& text) const {
    text.Data.Clear();
    text.Flags.Clear();
    text.Marks.Clear();
    // Room for the usual line at once, rather than growing through copies.
    const std::size_t rows = static_cast<std::size_t>(std::max(0, last - first + 1));
    text.Data.Room(rows * (15 + 9 * static_cast<std::size_t>(shown_)) + rowBound_);
    text.Flags.Room(rows * shown_);
    text.Marks.Room(rows * shown_);
    std::string slow;
    for (int r = first; r <= last; ++r) {
      bool any = false;
      for (int c = 1; c <= shown_ && !any; ++c) any = Present(r, c);
      if (!any) continue;
      if (channelOnly_ && (cursor_ == 0 || !Present(r, cursor_))) continue;
      char* flags = text.Flags.Room(channelOnly_ ? 0 : shown_);
      char* marks = text.Marks.Room(channelOnly_ ? 0 : shown_);
      if (!FastRow(r, text.Data, flags, marks)) {
        // A number whose digits do not fit in 64 bits: the whole row the long way.
        slow.clear();
        SlowRow(r, slow, flags, marks);
        text.Data.Append(slow);
      }
      if (!channelOnly_) {
        text.Flags.Advance(flags + shown_);
        text.Marks.Advance(marks + shown_);
      }
    }
  }

 private:
  bool Present(int row, int channel) const { return flag_[channel] && flag_[channel][row] != 0; }
  bool Edited(int row, int channel) const { return mark_[channel] && mark_[channel][row] != 0; }

  bool FastRow(int r, TextBuffer& data, char* flags, char* marks) const {
    char* p = data.Room(rowBound_);
    if (!(p = base::WriteFixedFast(p, time_[r], 11, 5))) return false;
    if (channelOnly_) {
      *p++ = ' ';
      if (!(p = base::WriteFixedFast(p, value_[cursor_][r], 7, 4))) return false;
    } else {
      for (int c = 1; c <= shown_; ++c) {
        *p++ = ' ';
        if (Present(r, c)) {
          const bool edited = Edited(r, c);
          if (!(p = base::WriteFixedFast(p, value_[c][r], 7, 4))) return false;
          *p++ = edited ? ':' : ' ';
          flags[c - 1] = '1';
          marks[c - 1] = edited ? '2' : '1';
        } else {
          std::memcpy(p, token_.data(), token_.size());
          p += token_.size();
          *p++ = ' ';
          flags[c - 1] = '0';
          marks[c - 1] = '0';
        }
      }
    }
    *p++ = '\r';
    *p++ = '\n';
    data.Advance(p);
    return true;
  }

  void SlowRow(int r, std::string& line, char* flags, char* marks) const {
    base::AppendFixed(line, time_[r], 11, 5);
    if (channelOnly_) {
      line += ' ';
      base::AppendFixed(line, value_[cursor_][r], 7, 4);
    } else {
      for (int c = 1; c <= shown_; ++c) {
        line += ' ';
        if (Present(r, c)) {
          const bool edited = Edited(r, c);
          base::AppendFixed(line, value_[c][r], 7, 4);
          line += edited ? ':' : ' ';
          flags[c - 1] = '1';
          marks[c - 1] = edited ? '2' : '1';
        } else {
          line += token_;
          line += ' ';
          flags[c - 1] = '0';
          marks[c - 1] = '0';
        }
      }
    }
    line += "\r\n";
  }

  const Real* time_;
  const int shown_;
  const std::string token_;
  const bool channelOnly_;
  const int cursor_;
  const std::size_t rowBound_;
  const Real* value_[MaxChannels + 1] = {};
  const std::uint8_t* flag_[MaxChannels + 1] = {};
  const std::uint8_t* mark_[MaxChannels + 1] = {};
};

}  // namespace

std::vector<std::string> CompanionsOf(const std::string& dataFile) {
  std::vector<std::string> companions = {dataFile + ".log", dataFile + ".lov"};
  const std::size_t size = dataFile.size();
  if (size > 4 && dataFile.compare(size - 4, 4, ".dat") == 0)
    companions.push_back(dataFile.substr(0, size - 4) + ".log");
  return companions;
}

namespace {

// The same name however it was written ("./a.dat", "a.dat", "/work/a.dat"); links stay as named.
bool SameName(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return std::filesystem::absolute(a, ignored).lexically_normal() ==
         std::filesystem::absolute(b, ignored).lexically_normal();
}

}  // namespace

LoadedIdentities::LoadedIdentities(const std::vector<std::string>& loadedFiles,
                                   const std::string& chosen) {
  auto add = [this](const std::string& file) {
    if (const std::optional<base::FileIdentity> identity = base::IdentityOf(file))
      files_.insert(*identity);
  };
  for (const std::string& loaded : loadedFiles) {
    if (!chosen.empty() && SameName(loaded, chosen)) continue;
    add(loaded);
    for (const std::string& companion : CompanionsOf(loaded)) add(companion);
  }
}

void LoadedIdentities::Refuse(const std::string& target) const {
  const std::optional<base::FileIdentity> identity = base::IdentityOf(target);
  if (identity && files_.count(*identity))
    throw base::IoError(target,
                        "the document was loaded from this file; it is replaced only when "
                        "chosen by its exact name");
}

void RefuseLoadedFile(const std::string& target, const std::vector<std::string>& loadedFiles,
                      const std::string& chosen) {
  LoadedIdentities(loadedFiles, chosen).Refuse(target);
}

std::string NameWithExtension(const std::string& chosenName, const std::string& extension) {
  const std::size_t slash = chosenName.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = chosenName.rfind('.');
  // ".hidden" is a name, not an extension.
  if (dot != std::string::npos && dot != start && (slash == std::string::npos || dot > slash))
    return chosenName;
  return chosenName + extension;
}

std::string DataFileNameOf(const std::string& chosenName) {
  if (chosenName.size() >= 3) {
    std::string_view tail = std::string_view(chosenName).substr(chosenName.size() - 3);
    if (tail == "dat" || tail == "DAT") return chosenName;
  }
  return chosenName + ".dat";
}

std::string WriteTable(ObservationTable& table, const std::string& chosenName,
                       const WriteRequest& request) {
  const std::string name = request.ExtensionOnlyWhenNone ? NameWithExtension(chosenName, ".dat")
                                                         : DataFileNameOf(chosenName);
  const std::string logName = name + ".log", lovName = name + ".lov";
  // Only the exact name chosen may replace the loaded file of that name and its companions.
  const std::string& chosen = name == chosenName ? chosenName : std::string();
  for (const std::string& target : {name, logName, lovName})
    RefuseLoadedFile(target, request.LoadedFiles, chosen);
  base::ReplacingFile log(logName), lov(lovName), data(name);

  ErrorPairsGuard pairs(table);
  int firstRow = std::max(1, request.SaveFirstRow);
  int lastRow = request.SaveLastRow;
  MergeKeepingRange(table, firstRow, lastRow);
  lastRow = std::min(lastRow, table.RowCount);

  TableRowFormat format(table, request, lastRow);
  // Rows are formatted in blocks on the threads given, a window of blocks at a time, while one
  // task writes the window before, in order; two sets of texts take turns.
  const int rows = std::max(0, lastRow - firstRow + 1);
  const int blocks = (rows + RowsPerBlock - 1) / RowsPerBlock;
  const int workers = blocks > 1 ? std::max(request.Threads.Threads, 1) : 1;
  // With one thread it formats a block and then writes it; with more, one of them writes.
  const int window = std::max(1, std::min(blocks, workers - 1));
  std::vector<TableText> texts[2] = {std::vector<TableText>(window),
                                     std::vector<TableText>(window)};
  auto writeOut = [&](const std::vector<TableText>& done, int count) {
    for (int i = 0; i < count; ++i) {
      data.Write(done[i].Data.View());
      log.Write(done[i].Flags.View());
      lov.Write(done[i].Marks.View());
    }
  };
  int pending = 0;  // blocks formatted in texts[(round - 1) % 2] and not yet written
  for (int round = 0, start = 0; start < blocks; ++round, start += window) {
    const int count = std::min(window, blocks - start);
    std::vector<TableText>& into = texts[round % 2];
    const std::vector<TableText>& done = texts[(round + 1) % 2];
    const int written = pending;
    base::ParallelFor(count + 1, workers, [&](int task) {
      if (task == 0) return writeOut(done, written);
      const int from = firstRow + (start + task - 1) * RowsPerBlock;
      format.Rows(from, std::min(lastRow, from + RowsPerBlock - 1), into[task - 1]);
    });
    pending = count;
    if (start + window >= blocks) writeOut(into, pending);
  }
  // The single-channel write leaves the ".log" and ".lov" empty rather than keeping flags of an
  // earlier write that no longer match the file.
  base::CommitAll({&log, &lov, &data});
  return name;
}

std::string SeparateFileName(const std::string& caption, int channel, int channelCount) {
  // The cut at the first "." looks at the file name only, so that a "." in a folder name (or a
  // file name without any) still gives a file beside the source.
  std::string source = SourceFileOf(caption);
  std::size_t slash = source.find_last_of('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = source.find('.', nameStart);
  std::string stem = source.substr(0, dot);
  std::string number;
  if (channelCount < 10) {
    number = std::to_string(channel);
  } else {
    int n = channel - 1;
    number = std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
  }
  return stem + number + ".dat";
}

namespace {

// The header of the source file: its lines up to and including the first that begins with
// "END", without the data lines among them (an "END" may close the whole file, and its data must
// not come back ahead of the channel's own rows). Nothing when there is no such line within the
// bound any more.
std::vector<std::string> HeaderOf(const std::string& sourceFile) {
  constexpr std::size_t HeaderLimit = 16u << 20;
  std::vector<std::string> lines;
  std::size_t bytes = 0;
  base::LineReader reader(sourceFile);
  std::string_view line;
  while (reader.Next(line)) {
    bytes += line.size();
    if (bytes > HeaderLimit) break;
    if (line.substr(0, 3) == "END") {
      lines.emplace_back(line);
      // Lines that hold a CR or LF of their own (the source's lines may end otherwise), or a
      // first line that reads as wide text, would make the new file read as other lines or none.
      for (const std::string& kept : lines)
        if (kept.find_first_of("\r\n") != std::string::npos) return {};
      // The reader drops a UTF-8 byte-order mark before it looks.
      std::string_view first = lines.front();
      if (first.substr(0, 3) == "\xEF\xBB\xBF") first.remove_prefix(3);
      if (LooksWide(first)) return {};
      return lines;
    }
    if (!IsDataLine(line)) lines.emplace_back(line);
  }
  return {};
}

}  // namespace

std::vector<std::string> WriteSeparateFiles(const ObservationTable& table,
                                            const std::vector<std::string>& loadedFiles) {
  // While error pairs are on, channel c is the value of pair c and its error sits aside; the
  // captions still follow the interleaved columns.
  const bool pairs = table.ErrorPairsOn;
  const int channels = std::min(table.ChannelCount, MaxChannels);
  struct SeparateFile {
    std::string Name, LogName;
    const std::vector<std::string>* Header = nullptr;
  };
  std::vector<SeparateFile> files(channels);
  std::vector<std::pair<std::string, std::vector<std::string>>> headers;
  headers.reserve(channels);
  for (int c = 1; c <= channels; ++c) {
    const std::string caption = table.Caption(pairs ? 2 * c - 1 : c);
    SeparateFile& file = files[c - 1];
    file.Name = SeparateFileName(caption, c, channels);
    file.LogName = file.Name.substr(0, file.Name.size() - 4) + ".log";
    RefuseLoadedFile(file.Name, loadedFiles);
    RefuseLoadedFile(file.LogName, loadedFiles);
    if (!HasSourceSuffix(caption) || caption.back() != '1') continue;
    const std::string source = SourceFileOf(caption);
    auto known = std::find_if(headers.begin(), headers.end(),
                              [&](const auto& header) { return header.first == source; });
    if (known == headers.end()) {
      headers.emplace_back(source, HeaderOf(source));
      known = headers.end() - 1;
    }
    file.Header = &known->second;
  }

  std::vector<std::unique_ptr<base::ReplacingFile>> targets;
  for (const SeparateFile& file : files) {
    targets.push_back(std::make_unique<base::ReplacingFile>(file.LogName));
    targets.push_back(std::make_unique<base::ReplacingFile>(file.Name));
  }
  std::string line, flags;
  for (int c = 1; c <= channels; ++c) {
    base::ReplacingFile& log = *targets[2 * (c - 1)];
    base::ReplacingFile& data = *targets[2 * (c - 1) + 1];
    if (const auto* header = files[c - 1].Header)
      for (const std::string& headerLine : *header) data.WriteLine(headerLine);
    const std::vector<double>* errors =
        pairs && static_cast<std::size_t>(c) < table.ErrorValues.size() ? &table.ErrorValues[c]
                                                                        : nullptr;
    flags.clear();
    for (int r = 1; r <= table.RowCount; ++r) {
      line.clear();
      base::AppendFixed(line, table.Time[r], 11, 5);
      line += ' ';
      base::AppendFixed(line, ValueOf(table, r, c), 8, 5);
      line += ' ';
      flags += table.Present(r, c) ? '1' : '0';
      if (pairs) {
        const bool held = errors && static_cast<std::size_t>(r) < errors->size();
        base::AppendFixed(line, held ? static_cast<Real>((*errors)[r]) : Real(0), 8, 5);
        line += ' ';
        flags += '1';  // error cells are always present, as in the table file
      }
      data.WriteLine(line);
    }
    log.Write(flags);
    // The set may hold a hundred files; their buffers go once each is written.
    log.Finish();
    data.Finish();
  }
  std::vector<base::ReplacingFile*> order;
  for (const auto& target : targets) order.push_back(target.get());
  base::CommitAll(order);

  std::vector<std::string> written;
  for (const SeparateFile& file : files) {
    written.push_back(file.Name);
    written.push_back(file.LogName);
  }
  return written;
}

}  // namespace zet::table
