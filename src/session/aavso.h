#pragma once
// "Save AAVSO Report As": one channel in the AAVSO Extended Format, from the window and from
// `zet-batch export-aavso`.
#include <string>
#include <variant>

#include "formats/aavso.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

struct AavsoRequest {
  std::string File;
  int Channel = 1;
  formats::AavsoFields Fields;
};

// The dialog's fields by their one check; a refusal is the message the dialog shows.
std::variant<AavsoRequest, std::string> AavsoRequestOf(const formats::AavsoFieldTexts& texts,
                                                       const std::string& file, int channel);

// Writes the report through the safe replacement, never over a loaded file; the uncertainty
// falls back to the comparison's sigma of the channel, the air mass is the one computed.
Outcome ExportAavso(const Workspace& work, const AavsoRequest& request);

}  // namespace zet::session
