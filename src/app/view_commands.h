#pragma once
// The commands of the View menu, the view's tool buttons (zoom, unzoom, shift) and the
// shown-channel spinner. Each calls one function of the view and asks for the redraw; the
// action table says which need data.
#include "app/command_context.h"

namespace zet::app {

class ViewCommands {
 public:
  explicit ViewCommands(CommandContext& context) : context_(context), work_(context.Work()) {}

  void OriginalData();
  void Differencies();
  void SingleChanel();
  void NonReverseYAxis();
  void InverseYForCurrentChannel();
  void LeftEdgeOnCursor();
  void RightEdgeOnCursor();
  void CenterOnCursor();
  void ScaleAxes();
  void Zoom();
  void Unzoom();
  void ShiftLeft();
  void ShiftRight();
  void MarkAll();
  void UnmarkAll();
  void InvertMarkAll();
  void ShownChannelsChanged(int value);
  void EvenChannelIsError();
  void ErrorBarElsePoint();
  void ErrorBarSettings();
  void LinesForUnmarkChannel();

 private:
  void Rearranged(bool switched);

  CommandContext& context_;
  Workspace& work_;
};

}  // namespace zet::app
