/*
 * Table-driven checks of which endings a resource key loses, how root and path join, and which
 * paths yield nothing. Each table check prints the path concerned when it fails.
 */
#include <gtest/gtest.h>

#include "startup/ModulePath.h"

namespace JavascriptUtils {
namespace {

TEST(ModulePath, ResourceKeyDropsOnlyModuleExtensions) {
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"a/b.mjs", "a/b"},
      {"a/b.cjs", "a/b"},
      {"a/b.js", "a/b.js"},
      {"JavaScript/main-entry.mjs", "JavaScript/main-entry"},
      {"addons/protobuf-app.js", "addons/protobuf-app.js"},
      {"x.json", "x.json"},
      {".mjs", ""},
      {"mjs", "mjs"},
  };
  // ".mjs" is nothing but the ending, so its key is empty; "mjs" is shorter than the ending and
  // stays whole.
  for (const auto& c : cases) EXPECT_EQ(ModulePath::ResourceKey(c.path), c.key) << c.path;
}

TEST(ModulePath, FilePathJoinsWithForwardSlashes) {
  struct Case {
    const char* root;
    const char* path;
    const char* file;
  } cases[] = {
      {"/data/res/javascript", "a/b.mjs", "/data/res/javascript/a/b.mjs"},
      {"/data/res/javascript/", "a/b.js", "/data/res/javascript/a/b.js"},
      {"C:\\data\\res\\javascript", "a\\b\\c.js", "C:/data/res/javascript/a/b/c.js"},
      {"/r", "./a//b/../c.js", "/r/a/c.js"},
      {"/r", "app-update.js", "/r/app-update.js"},
  };
  for (const auto& c : cases) EXPECT_EQ(ModulePath::FilePath(c.root, c.path), c.file) << c.path;
}

TEST(ModulePath, PathsLeavingTheRootDoNotExist) {
  // Rooted paths, climbs with either separator, and paths such as "a/.." that resolve to no name
  // at all.
  for (const char* path :
       {"/etc/passwd", "\\x.js", "C:/x.js", "../x.js", "a/../../x.js", "a\\..\\..\\x.js", "", ".", "a/.."}) {
    EXPECT_FALSE(ModulePath::Normalize(path).has_value()) << path;
    EXPECT_FALSE(ModulePath::FilePath("/r", path).has_value()) << path;
  }
  // A ".." that stays inside the root is allowed: it cancels "a" and leaves "b.js".
  EXPECT_EQ(ModulePath::Normalize("a/../b.js"), "b.js");
}

}  // namespace
}  // namespace JavascriptUtils
