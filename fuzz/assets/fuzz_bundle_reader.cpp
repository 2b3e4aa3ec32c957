// The bundle reader over arbitrary bytes: it accepts a whole valid bundle or refuses with an error,
// and what it accepts writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/assetsys/BundleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto bundle = Platform::ReadBundle(std::span<const uint8_t>(data, size), &error);
  if (!bundle) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::vector<uint8_t> again = Platform::WriteBundle(*bundle);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  return 0;
}
