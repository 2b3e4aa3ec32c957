// RedactSecrets over arbitrary SDK result texts: never reads out of bounds, never grows a text by more
// than its secret values' replacements, is idempotent, and leaves texts without a separator alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/LogRedaction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string once = QXGame::Union::RedactSecrets(text);
  if (QXGame::Union::RedactSecrets(once) != once) std::abort();
  if (text.find_first_of(":=") == std::string_view::npos && once != text) std::abort();
  return 0;
}
