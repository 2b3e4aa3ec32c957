/*
 * Pins down, with plain strings and no loader, how specifiers resolve and which of them name no
 * module.
 */
#include <gtest/gtest.h>

#include "platform/script/ModulePath.h"

namespace MP = Platform::ModulePath;

TEST(ModulePath, ResolvesSpecifiersAgainstTheImporter) {
  struct Case {
    const char *specifier, *referrer, *expected;
  } cases[] = {
      {"./b.mjs", "a/main.mjs", "a/b.mjs"}, {"../c/d.mjs", "a/b/main.mjs", "a/c/d.mjs"},
      {"./x.js", "main.mjs", "x.js"},       {"lib/x.mjs", "deep/in/here.mjs", "lib/x.mjs"},
      {"a\\b\\c.js", "", "a/b/c.js"},       {"./a/./b//c.js", "r.js", "a/b/c.js"},
      {"a/../b.js", "x/y.mjs", "b.js"},
  };
  // Comparing with a string also checks that there is a result, since an empty optional never
  // equals a value.
  for (const Case& c : cases) EXPECT_EQ(MP::Resolve(c.specifier, c.referrer), c.expected) << c.specifier;
  // One rule: rooted paths, drive letters (also those ".." leaves in front) and paths above the root
  // name no module.
  for (const char* specifier : {"../../up.js", "/abs/x.mjs", "/../x.mjs", "\\x.js", "C:/x.js", "c:x.js", "a/../C:x",
                                "a/../../x.js", "", "a/.."})
    EXPECT_EQ(MP::Resolve(specifier, "a/b.js"), std::nullopt) << specifier;
  EXPECT_EQ(MP::Normalize("a/C:x"), "a/C:x") << "a colon is only a drive letter in front";
  // The single "." is dropped, which leaves no segment to name a module.
  EXPECT_EQ(MP::Resolve(".", ""), std::nullopt);
  EXPECT_EQ(MP::DirName("a/b.mjs"), "a");
  EXPECT_EQ(MP::DirName("b.mjs"), "");
  // The last dot belongs to the folder "a.b", before the slash, so it starts no extension.
  EXPECT_EQ(MP::Extension("a.b/c"), "");
  EXPECT_EQ(MP::Extension("a/c.mjs"), ".mjs");
}
