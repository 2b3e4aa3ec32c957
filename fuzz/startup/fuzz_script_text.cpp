// Script files are read from the package and the data folder, which the update script fills from the
// network: their bytes and the paths that name them are outside input. Decoding gives well-formed UTF-8
// whatever the bytes, both decoding forms agree, and path confinement is one rule: a confined path is
// accepted again unchanged and holds nothing that could climb out or change meaning ("..", ".", empty
// segments, a root, a drive, "\", NUL).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Package.h"
#include "platform/engine/TextCodec.h"
#include "startup/FileExtension.h"

namespace {

void CheckConfined(const std::string& path) {
  if (Platform::Package::Normalize(path) != path) std::abort();
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) std::abort();
  if (!path.empty() && (path.front() == '/' || path.back() == '/')) std::abort();
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) std::abort();
  size_t start = 0;
  while (!path.empty() && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string_view part(path.data() + start, slash - start);
    if (part.empty() || part == "." || part == "..") std::abort();
    start = slash + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string text = Utils::FileExtension::DecodeText(input);
  if (!Platform::IsValidUtf8(text)) std::abort();
  if (Utils::FileExtension::DecodeText(std::string(input)) != text) std::abort();

  if (std::optional<std::string> confined = Platform::Package::Normalize(input)) CheckConfined(*confined);
  // The same path under a folder that it may climb out of.
  if (std::optional<std::string> nested = Platform::Package::Normalize("a/" + std::string(input)))
    CheckConfined(*nested);
  return 0;
}
