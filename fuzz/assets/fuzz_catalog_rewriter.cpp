// The catalog rewriter over arbitrary text: the input's first byte picks the base address's form, the
// rest splits at the first NUL into a local and a remote catalog. Every call either returns or throws
// one of the documented errors; a rewritten catalog must parse again.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "assets/AssetCatalog.h"
#include "assets/CatalogDocument.h"
#include "platform/engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t cut = text.find('\0');
  std::string local = cut == std::string::npos ? text : text.substr(0, cut);
  std::string remote = cut == std::string::npos ? text : text.substr(cut + 1);
  const std::string base = size && (data[0] & 1) ? "https://cdn.example/res/" : "";
  AssetCatalog::ResetForTesting();
  try {
    AssetCatalog::SetLocalCatalog(local);
  } catch (const std::runtime_error&) {
  }
  try {
    AssetCatalog::SetRemoteCatalog(remote);
    if (auto out = AssetCatalog::CheckUpdateCatalog(base)) CatalogDocument::Parse(*out);
  } catch (const std::runtime_error&) {
  } catch (const std::logic_error&) {
  }
  try {
    if (auto out = AssetCatalog::ReplaceRemoteRuntimePath(remote, base)) CatalogDocument::Parse(*out);
    AssetCatalog::InitResourcePath(local);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
