/*
 * Turns a data mode into its caption name; a value outside the enum also gives "original data".
 */
#include "view/view_state.h"

namespace zet::view {

std::string ModeName(DataMode mode) {
  switch (mode) {
    case DataMode::Differencies:
      return DifferenciesName;
    case DataMode::SingleChanel:
      return SingleChanelName;
    case DataMode::OriginalData:
      break;
  }
  return OriginalDataName;
}

}  // namespace zet::view
