#include "table/key_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <utility>

#include "base/decimal_text.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::table {
namespace {

// Bounds the number of lines that ReadLineCatalogue holds in memory.
constexpr std::size_t MaxCatalogueLines = 1000000;

// Reads caption and data lines in turn; stops at the first line it cannot use.
class SelectionListParser {
 public:
  explicit SelectionListParser(std::string fileName) : fileName_(std::move(fileName)) {}

  // False once the reading has stopped.
  bool Line(std::string_view line, long long number) {
    // A stored message doubles as the stop flag, so lines offered after an error change nothing.
    if (!result_.Message.empty()) return false;
    if (!haveCaption_) {
      caption_.assign(line);
      captionLine_ = number;
      haveCaption_ = true;
      return true;
    }
    // The caption is used up here whatever the data line turns out to be, so the next accepted
    // line starts a new pair.
    haveCaption_ = false;
    // The limit is tested on the data line, so one more caption alone does not trigger it.
    if (result_.Entries.size() >= static_cast<std::size_t>(MaxSelectionEntries)) {
      Stop(number,
           "more than " + std::to_string(MaxSelectionEntries) + " entries; the rest is not read");
      return false;
    }
    SelectionEntry entry;
    entry.Caption = caption_;
    if (!ParseDataLine(line, number, entry)) return false;
    // An entry joins the list only after its whole data line has parsed, so a failure leaves just
    // complete entries.
    result_.Entries.push_back(std::move(entry));
    return true;
  }

  // Call it once, after the last line: the result is moved out of the parser.
  SelectionListRead Finish() {
    // A lone blank line at the end is only the file's last line break.
    if (haveCaption_ && result_.Message.empty() &&
        caption_.find_first_not_of(" \t\r") != std::string::npos)
      Stop(captionLine_ + 1, "the data line of \"" + caption_ + "\" is missing");
    return std::move(result_);
  }

 private:
  void Stop(long long number, const std::string& why) {
    result_.Message = fileName_ + ", line " + std::to_string(number) + ": " + why;
  }

  bool ParseDataLine(std::string_view line, long long number, SelectionEntry& entry) {
    std::size_t pos = 0;
    // Example: "a,b,c,10,20,1.5,9,1.2" gives the header "a,b,c,", T1 = 10, T2 = 20, A = 1.5 and B
    // = 1.2. The position ends just past the third comma, so the header keeps that comma and
    // numbers can be appended to it directly.
    for (int commas = 0; commas < 3; ++commas) {
      pos = line.find(',', pos);
      if (pos == std::string_view::npos) {
        Stop(number, "the header needs three commas");
        return false;
      }
      ++pos;
    }
    entry.Header.assign(line.substr(0, pos));
    Real fields[5];
    for (int i = 0; i < 5; ++i) {
      std::size_t end = line.find(',', pos);
      if (end == std::string_view::npos) {
        // Only the fifth number may run to the end of the line; whatever follows a comma after it
        // is ignored.
        if (i < 4) {
          Stop(number, "five numbers are needed after the header");
          return false;
        }
        end = line.size();
      }
      std::string_view field = line.substr(pos, end - pos);
      if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
      // Infinities and NaN are refused too. The fourth field must pass as well, although its value
      // is dropped.
      if (!base::ParseDecimal(field, fields[i]) || !std::isfinite(fields[i])) {
        Stop(number, "\"" + std::string(field) + "\" is not a number");
        return false;
      }
      pos = end + 1;
    }
    entry.T1 = fields[0];
    entry.T2 = fields[1];
    entry.A = fields[2];
    entry.B = fields[4];  // the fourth number is read and superseded
    return true;
  }

  std::string fileName_;
  SelectionListRead result_;
  std::string caption_;
  long long captionLine_ = 0;
  bool haveCaption_ = false;
};

}  // namespace

std::string FileInDirectory(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

void AppendToFile(const std::string& fileName, std::string_view text) {
  // A link planted under the name would send the records elsewhere; a FIFO without a reader
  // would block the window.
  int fd = ::open(fileName.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == ELOOP)
      throw base::IoError(fileName, "is a symbolic link; records are appended only to a file");
    if (errno == ENXIO)  // a FIFO that nobody reads
      throw base::IoError(fileName, "not a regular file; records are appended only to a file");
    base::ThrowIoError(fileName);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw base::IoError(fileName, "not a regular file; records are appended only to a file");
  }
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      // A record cut short (a full disk) would be read as a damaged one: the file is cut back
      // to what it held.
      [[maybe_unused]] const int cut = ::ftruncate(fd, info.st_size);
      ::close(fd);
      errno = saved;
      base::ThrowIoError(fileName);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) base::ThrowIoError(fileName);
}

std::string PointListRecord(int row, Real time, bool endsLine) {
  std::string text = std::to_string(row) + " " + base::FixedText(time, 11, 5);
  text += endsLine ? "\r\n" : " ";
  return text;
}

void AppendPointList(const std::string& pointListPath, int row, Real time, bool endsLine) {
  AppendToFile(pointListPath, PointListRecord(row, time, endsLine));
}

std::string MeasurementNumbers(Real t1, Real t2, Real a, Real b) {
  if (a < b) std::swap(a, b);
  // B is cut toward zero, not rounded: 1.27 becomes 12.7, then 12, then 1.2, while the last number
  // still shows 1.2700. The order is that of the fields in ParseDataLine, with the cut B in the
  // place whose value is dropped there.
  return base::FixedText(t1, 5, 0) + ", " + base::FixedText(t2, 5, 0) + ", " +
         base::FixedText(a, 7, 4) + ", " + base::FixedText(std::trunc(10 * b) / 10, 4, 1) + ", " +
         base::FixedText(b, 7, 4);
}

std::string SelectionMeasurementText(const SelectionEntry& entry, Real t1, Real t2, Real a,
                                     Real b) {
  return entry.Caption + "\r\n" + entry.Header + MeasurementNumbers(t1, t2, a, b) + "\r\n";
}

void AppendSelectionMeasurement(const std::string& directory, const SelectionEntry& entry, Real t1,
                                Real t2, Real a, Real b) {
  AppendToFile(FileInDirectory(directory, SelectionMeasurementFile),
               SelectionMeasurementText(entry, t1, t2, a, b));
}

std::string CatalogueMeasurementText(int counter, const std::string& catalogueLine, Real t1,
                                     Real t2, Real a, Real b) {
  std::string first = counter < 10 ? "0" : "";
  first += std::to_string(counter) + ") " + catalogueLine.substr(0, 6) + ";";
  // substr throws when its start lies beyond the end, hence the length test.
  std::string rest = catalogueLine.size() > 8 ? catalogueLine.substr(8) : std::string();
  // Running from right to left keeps the left neighbour unchanged until it is tested, so a run of
  // blanks gets one comma: "a  b c" becomes "a, b,c". From the left, the new comma would count as
  // a non-blank and turn the second blank too. The index stops at 1, so a leading blank stays.
  for (std::size_t i = rest.size(); i-- > 1;)
    if (rest[i] == ' ' && rest[i - 1] != ' ') rest[i] = ',';
  return first + "\r\n" + rest + ", " + MeasurementNumbers(t1, t2, a, b) + "\r\n";
}

void AppendCatalogueMeasurement(const std::string& directory, int& measurementCounter,
                                const std::string& catalogueLine, Real t1, Real t2, Real a,
                                Real b) {
  const std::string text =
      CatalogueMeasurementText(measurementCounter + 1, catalogueLine, t1, t2, a, b);
  AppendToFile(FileInDirectory(directory, SelectionMeasurementFile), text);
  ++measurementCounter;
}

int FindCatalogueLine(const std::vector<std::string>& lines, const std::string& typed) {
  // The blank ties the match to the start of a word: "12" finds " 12" and " 123", but neither
  // "312" nor a "12" at the very start of a line.
  const std::string needle = !typed.empty() && typed.front() == ' ' ? typed : " " + typed;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> ReadLineCatalogue(const std::string& fileName) {
  base::LineReader reader(fileName);
  std::vector<std::string> lines;
  std::string_view line;
  while (lines.size() < MaxCatalogueLines && reader.Next(line)) lines.emplace_back(line);
  return lines;
}

SelectionListRead ParseSelectionList(std::string_view text, const std::string& fileName) {
  SelectionListParser parser(fileName);
  // The same lines as the file reader gives: no byte-order mark, CR LF, LF or CR-only ends.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const char lineEnd = base::LineEndOf(text, true);
  long long number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(lineEnd, pos);
    // The last line may lack its break. A text that ends with a break yields no extra empty line,
    // because the loop ends at pos == size.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // With CR as the break, an LF after it would open the next line, so it is dropped here.
    if (lineEnd == '\r' && !line.empty() && line.front() == '\n') line.remove_prefix(1);
    if (!parser.Line(line, ++number)) break;
    pos = end + 1;
  }
  return parser.Finish();
}

SelectionListRead ReadSelectionList(const std::string& fileName) {
  base::LineReader reader(fileName);
  SelectionListParser parser(fileName);
  std::string_view line;
  while (reader.Next(line))
    if (!parser.Line(line, reader.LineNumber())) break;
  return parser.Finish();
}

}  // namespace zet::table
