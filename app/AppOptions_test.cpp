// The command line: every option, both value forms, and the refusals users see.
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace GameHost {
namespace {

// Both value forms appear in one call, so the cursor has to step correctly from "--data=/tmp/d" to
// an option whose value is the next argument.
TEST(AppOptionsTest, ParsesEveryOption) {
  ParseResult r = ParseAppOptions({"--package", "pkg.zip", "--data=/tmp/d", "--frames", "3", "--fps", "30", "--consent",
                                   "accept", "--debug-port", "43990", "--debug-wait", "forever"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.package, "pkg.zip");
  EXPECT_EQ(r.options.data, "/tmp/d");
  // An empty optional never equals a plain value, so this also proves that the option was set.
  EXPECT_EQ(r.options.frames, 3);
  EXPECT_FALSE(r.options.seconds);
  EXPECT_EQ(r.options.fps, 30);
  EXPECT_EQ(r.options.consent, ConsentChoice::Accept);
  EXPECT_EQ(r.options.debugPort, 43990);
  EXPECT_EQ(r.options.debugWait, (DebugWait{DebugWait::Kind::Forever, 0}));

  // Needs a second call because --seconds cannot stand beside --frames. 1.5 and 2.5 have exact
  // binary forms, so comparing with EXPECT_EQ is sound.
  ParseResult d = ParseAppOptions({"--seconds=1.5", "--debug-wait", "2.5", "--consent=decline"});
  ASSERT_TRUE(d.Ok()) << d.error;
  EXPECT_EQ(d.options.seconds, 1.5);
  EXPECT_EQ(d.options.debugWait, (DebugWait{DebugWait::Kind::Seconds, 2.5}));
  EXPECT_EQ(d.options.consent, ConsentChoice::Decline);
  EXPECT_EQ(ParseAppOptions({"--debug-wait=off"}).options.debugWait->kind, DebugWait::Kind::Off);
  // The empty entry between the two colons is dropped, and the second --classpath adds to the
  // first instead of replacing it.
  EXPECT_EQ(ParseAppOptions({"--classpath", "a.jar::b", "--classpath=c"}).options.classPath,
            (std::vector<std::string>{"a.jar", "b", "c"}));

  ParseResult defaults = ParseAppOptions({});
  ASSERT_TRUE(defaults.Ok());
  EXPECT_EQ(defaults.options.fps, 60);
  EXPECT_TRUE(defaults.options.package.empty());
  // The optionals are tested for presence, so a default of 0 stored in one of them would fail
  // here.
  EXPECT_FALSE(defaults.options.frames || defaults.options.seconds || defaults.options.consent ||
               defaults.options.debugPort || defaults.options.debugWait || defaults.options.help);
  EXPECT_TRUE(ParseAppOptions({"--help"}).options.help);
  EXPECT_EQ(defaults.options.resolution, (Resolution{1080, 1920}));
  EXPECT_EQ(ParseAppOptions({"--resolution", "1536x2048"}).options.resolution, (Resolution{1536, 2048}));
  EXPECT_EQ(ParseAppOptions({"--resolution=720x1280"}).options.resolution, (Resolution{720, 1280}));
  EXPECT_FALSE(defaults.options.console);
  EXPECT_TRUE(ParseAppOptions({"--console"}).options.console);
}

// Each row pairs a command line with text its error must contain, mostly the option's name, so the
// wording after it can change freely. The rows cover missing values, trailing characters, limits,
// NaN, flags given a value and the one forbidden pair.
TEST(AppOptionsTest, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--frames"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "3x"}, "--frames"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--fps", "0"}, "--fps"},
      {{"--consent", "maybe"}, "--consent"},
      {{"--debug-port", "70000"}, "--debug-port"},
      {{"--debug-wait", "-3"}, "--debug-wait"},
      {{"--package="}, "--package"},
      {{"--resolution", "1080"}, "--resolution"},
      {{"--resolution", "0x1920"}, "--resolution"},
      {{"--resolution", "1080x-5"}, "--resolution"},
      {{"--resolution", "99999x10"}, "--resolution"},
      {{"--classpath"}, "--classpath"},
      {{"--console=yes"}, "--console takes no value"},
      {{"--frames", "2", "--seconds", "1"}, "cannot be used together"},
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"stray"}, "unknown argument 'stray'"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseAppOptions(c.args);
    // Prints the first argument to identify the row, so every row needs at least one.
    EXPECT_FALSE(r.Ok()) << c.args[0];
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);  // one line
  }
}

// Every option's entry in --help says what holds without it; the debugger's are the script host's.
TEST(AppOptionsTest, HelpShowsEachOptionsDefault) {
  // Cuts the help text into one string per option, relying on its layout: two spaces before an
  // option, at least five before a continuation line. The indented lines of the usage summary also
  // match the second pattern, but are skipped because no entry exists yet. For the same reason
  // only a blank line after the entries ends the loop.
  const std::string usage = UsageText();
  std::vector<std::string> entries;  // "  --name ..." with its continuation lines
  size_t pos = 0;
  while (pos < usage.size()) {
    size_t end = usage.find('\n', pos);
    // Without a final newline end is npos, and substr cuts the oversized count down to the rest of
    // the text.
    std::string line = usage.substr(pos, end - pos);
    pos = end == std::string::npos ? usage.size() : end + 1;
    if (line.rfind("  --", 0) == 0)
      entries.push_back(line);
    else if (!entries.empty() && line.rfind("     ", 0) == 0)
      entries.back() += line;
    else if (!entries.empty() && line.empty())
      break;
  }
  // Keeps the loop below from passing merely because no entry was recognised.
  ASSERT_GE(entries.size(), 9u) << usage;
  // Continuation lines are joined with their indentation, so "(default: " must not be split across
  // two lines of the help text.
  for (const std::string& entry : entries)
    if (entry.rfind("  --help", 0) != 0) EXPECT_NE(entry.find("(default: "), std::string::npos) << entry;
  // 43990 and 10 come from BuildSettings, so changing those constants means changing this test.
  EXPECT_NE(usage.find("(default: 43990)"), std::string::npos) << usage;
  EXPECT_NE(usage.find("(default: 10)"), std::string::npos) << usage;
  EXPECT_NE(usage.find("(default: 60)"), std::string::npos) << usage;
}

TEST(AppOptionsTest, DefaultDataFolderIsPerUser) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before setenv, since the text behind getenv's pointers may not survive a change.
  // Afterwards the pointers serve only to tell whether a variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(DefaultDataPath(), "/xdg/gamehost");
  // HOME is consulted only once XDG_DATA_HOME is gone.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DefaultDataPath(), "/home/u/.local/share/gamehost");
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace GameHost
