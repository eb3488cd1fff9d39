#pragma once
// "zet_stars.ini": the objects looked up so far, one item per line, each the name, a TAB and the
// coordinate text. Read whole at start, written whole, sorted, when the dialog closes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zet::astro {

constexpr const char* StarsListFileName = "zet_stars.ini";

std::string StarsListItem(std::string_view name, std::string_view coordinateText);

// The coordinate text of an item: everything after its first TAB; nullopt without a TAB.
std::optional<std::string> StoredCoordinateText(std::string_view item);

// Case-insensitive order, as a sorted combo box shows it; equal items keep their order.
void SortStarsList(std::vector<std::string>& items);

// The items of the whole file, sorted; empty when it is missing, cannot be read or is over
// 1 GiB. Empty lines are no items.
std::vector<std::string> ReadStarsList(const std::string& fileName);

// Replaces the file with the sorted items, lines ended by CR LF; throws base::IoError, also for
// a file over 1 GiB, which was not read and so is not replaced.
void WriteStarsList(const std::string& fileName, std::vector<std::string> items);

struct StarsListPlace {
  std::string ReadFrom;  // empty when neither folder holds the file
  std::string WriteTo;
};

// The program's folder when it can be written, else the per-user data folder; the file is read
// from the first of the two that holds it.
StarsListPlace LocateStarsList(const std::string& programFolder, const std::string& userDataFolder);

}  // namespace zet::astro
