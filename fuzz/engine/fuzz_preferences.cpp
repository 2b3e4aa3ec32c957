// The preference file is read back from disk, so its parser sees whatever is there. Any input must
// be either refused or parsed into values that write back to a file parsing to the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/engine/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto values = Platform::ParsePreferences(input, &error);
  if (!values) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::string again = Platform::SerializePreferences(*values);
  auto reparsed = Platform::ParsePreferences(again);
  if (!reparsed || reparsed->size() != values->size()) std::abort();
  // NaN floats are not equal to themselves; compare the written form instead.
  if (Platform::SerializePreferences(*reparsed) != again) std::abort();
  return 0;
}
