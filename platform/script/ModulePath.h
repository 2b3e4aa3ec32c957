#pragma once
// Module path arithmetic, independent of the engine. Module paths use forward slashes; a relative
// specifier ("./x", "../x") resolves against the importing module's folder, any other specifier is
// a path from the loader's root (a rooted "/x" stays rooted).
#include <string>
#include <string_view>

namespace Platform::ModulePath {

// "\" becomes "/", "." and empty segments go, ".." removes the segment before it (leading ".."
// segments of a relative path stay).
std::string Normalize(std::string_view path);
// The folder part of a module path ("a/b.mjs" -> "a", "b.mjs" -> "").
std::string_view DirName(std::string_view path);
bool IsRelative(std::string_view specifier);
std::string Resolve(std::string_view specifier, std::string_view referrerPath);
// The text after the last '.' of the last segment, with the dot ("a/b.mjs" -> ".mjs"), or "".
std::string_view Extension(std::string_view path);

}  // namespace Platform::ModulePath
