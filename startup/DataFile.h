#pragma once
// Writing text files into the persistent data folder, for the start-up host's seed copy and for the
// scripts (the update script leaves the resource version file behind). Main thread only.
#include <string>
#include <string_view>

namespace Startup {

// Writes `bytes` to `path` through a temp file beside it and a rename, so a crash leaves the old file
// or the new one, never half of one. The folder must exist. Throws std::runtime_error naming the path.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// `path` when it lies inside the persistent data folder (lexically, after "." and ".." are resolved,
// and through the links of its existing part); otherwise throws std::runtime_error. Scripts write
// only there.
std::string InsideDataFolder(const std::string& path);

}  // namespace Startup
