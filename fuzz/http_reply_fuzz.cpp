// The bytes as what the name service sent: taking the reply apart must not crash, read out of
// bounds or hang, decoding never makes the text longer than its head and data, and nothing
// taken from it may break the one-item-per-line stars list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/http_reply.h"
#include "astro/name_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zet::astro;
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  std::string text(received);
  if (IsChunked(text)) {
    text = DecodeChunked(received);
    if (text.size() > size + 4) std::abort();
  }
  if (const auto target = HttpsRedirect(text); target && target->size() < 8) std::abort();
  const ReplyOutcome outcome = ParseResolverReply(WithoutHeaders(text), "typed name");
  for (const std::string* field : {&outcome.Name, &outcome.CoordinateText})
    if (field->find_first_of("\t\r\n") != std::string::npos) std::abort();
  if (outcome.Found() && outcome.Name.empty()) std::abort();
  return 0;
}
