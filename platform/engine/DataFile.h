#pragma once
// Writing files whole into the persistent data folder: the start-up host's seed copy, the scripts'
// Platform.File (the update script leaves the resource version file behind), screenshots.
// Thread-safe (no shared state), but the data folder is the main thread's to change.
#include <string>
#include <string_view>

namespace Platform {

// Writes `bytes` to `path` through a temp file beside it and a rename, so a crash leaves the old file
// or the new one, never half of one. The folder must exist. Throws std::runtime_error naming the path.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// `path` when it lies inside the persistent data folder (lexically, after "." and ".." are resolved,
// and through the links of its existing part); otherwise throws std::runtime_error. Scripts write
// only there.
std::string InsideDataFolder(const std::string& path);

}  // namespace Platform
