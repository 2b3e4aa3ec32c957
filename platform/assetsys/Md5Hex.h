#pragma once
// The lower-case hex MD5 of some bytes: cache file names of downloaded bundles, bundle file names of
// the bundle tool. Thread-safe.
#include <string>
#include <string_view>

namespace Platform {

std::string Md5Hex(std::string_view bytes);

}  // namespace Platform
