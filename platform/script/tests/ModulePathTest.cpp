/*
 * Checks path resolution for module imports, plus the directory and extension helpers, as plain
 * string operations.
 */
#include <gtest/gtest.h>

#include "platform/script/ModulePath.h"

namespace MP = Platform::ModulePath;

// Specifiers starting with a dot follow the importer's directory, others ignore it. Surplus ".."
// stays in a relative result but is dropped at an absolute root.
TEST(ModulePath, ResolvesSpecifiersAgainstTheImporter) {
  struct Case {
    const char *specifier, *referrer, *expected;
  } cases[] = {
      {"./b.mjs", "a/main.mjs", "a/b.mjs"},  {"../c/d.mjs", "a/b/main.mjs", "a/c/d.mjs"},
      {"./x.js", "main.mjs", "x.js"},        {"lib/x.mjs", "deep/in/here.mjs", "lib/x.mjs"},
      {"a\\b\\c.js", "", "a/b/c.js"},        {"./a/./b//c.js", "r.js", "a/b/c.js"},
      {"../../up.js", "a/b.js", "../up.js"}, {"/abs/x.mjs", "a/b.mjs", "/abs/x.mjs"},
      {"/../x.mjs", "", "/x.mjs"},
  };
  for (const Case& c : cases) EXPECT_EQ(MP::Resolve(c.specifier, c.referrer), c.expected) << c.specifier;
  EXPECT_EQ(MP::DirName("a/b.mjs"), "a");
  EXPECT_EQ(MP::DirName("b.mjs"), "");
  // The dot belongs to the directory, not the file name.
  EXPECT_EQ(MP::Extension("a.b/c"), "");
  EXPECT_EQ(MP::Extension("a/c.mjs"), ".mjs");
}
