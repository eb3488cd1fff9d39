#include "view/view_state.h"

namespace zet::view {

DataMode CurrentDataMode(const ViewState& view) {
  if (view.ModeName == DifferenciesName) return DataMode::Differencies;
  if (view.ModeName == SingleChanelName) return DataMode::SingleChanel;
  return DataMode::OriginalData;
}

const char* DataModeName(DataMode mode) {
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

DisplayMode CurrentDisplayMode(const ViewState& view) {
  return {CurrentDataMode(view), view.AllInOne, view.PhaseCurveOn};
}

}  // namespace zet::view
