#pragma once
// Module path arithmetic: the one contract for module paths, shared by the environment's resolution of
// specifiers and by the module loaders. Pure functions; thread-safe.
//
// A module path is relative to the loader's root and uses forward slashes. A relative specifier
// ("./x", "../x") resolves against the importing module's folder; any other specifier is a path from
// the root. A path that is rooted (a leading separator, or a drive letter such as "C:" as its first
// segment once normalised) or that climbs above the root names no module: Normalize and Resolve give
// nullopt for it.
#include <optional>
#include <string>
#include <string_view>

namespace Platform::ModulePath {

// "\" becomes "/", "." and empty segments go, ".." removes the segment before it. nullopt for a
// rooted path, one that climbs above its start, or one with nothing left.
std::optional<std::string> Normalize(std::string_view path);
// The module path a specifier names from the module at `referrerPath` ("" for the root).
std::optional<std::string> Resolve(std::string_view specifier, std::string_view referrerPath);
// The folder part of a module path ("a/b.mjs" -> "a", "b.mjs" -> "").
std::string_view DirName(std::string_view path);
bool IsRelative(std::string_view specifier);
// The text after the last '.' of the last segment, with the dot ("a/b.mjs" -> ".mjs"), or "".
std::string_view Extension(std::string_view path);

}  // namespace Platform::ModulePath
