// The application package is outside input: a zip a user hands to --package. Whatever the bytes, opening
// and reading must refuse or succeed without crashing, every listed file must exist and read whole or
// with a PackageReadError (never "missing"), no read may pass the size cap, and every name the package
// gives must be a confined path it accepts again unchanged.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Package.h"

namespace {

// The input as a file the package can open by path (libzip reads by path), without touching disk.
int InputFile() {
  static int fd = memfd_create("fuzz_package", 0);
  return fd;
}

constexpr uint64_t kCap = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = InputFile();
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  std::string error;
  auto package = Platform::Package::Open("/proc/self/fd/" + std::to_string(fd), &error);
  if (!package) {
    if (error.empty()) std::abort();  // a refusal says why
    return 0;
  }
  package->SetMaxEntryBytes(kCap);
  for (const std::string& name : package->ListFiles("", true)) {
    if (Platform::Package::Normalize(name) != name) std::abort();
    if (!package->FileExists(name)) std::abort();
    try {
      std::optional<std::string> bytes = package->ReadFile(name);
      if (!bytes || bytes->size() > kCap) std::abort();
    } catch (const Platform::PackageReadError&) {
      // damaged or over the cap: an error, as it should be
    }
    size_t slash = name.rfind('/');
    if (slash != std::string::npos && !package->DirectoryExists(name.substr(0, slash))) std::abort();
  }
  return 0;
}
