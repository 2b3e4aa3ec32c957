// Runs the real `gamehost` on the sample package, as a folder and as a zip made from it here.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/testing/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;

// status is the exit code, or -1 when the command could not be started or did not exit normally.
struct RunResult {
  int status;
  std::string output;
};

// Runs the binary through the shell with standard error merged into output, so a test sees both
// streams as one text. args goes into the command unchanged; callers put the quotes around paths
// themselves.
RunResult RunGameHost(const std::string& args) {
  std::string command = std::string("'") + GH_GAMEHOST + "' " + args + " 2>&1";
  RunResult r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
  // The output is read to its end first, so the child cannot block on a full pipe. pclose then
  // gives a wait status, from which the exit code has to be unpacked.
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Returns void because ASSERT_ macros need that; a failure leaves only this function, and the
// calling test goes on.
void ZipFolder(const fs::path& folder, const fs::path& zipPath) {
  int err = 0;
  zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (auto& e : fs::recursive_directory_iterator(folder)) {
    // Names are relative to the folder, so its contents, not the folder itself, form the top level
    // of the zip.
    std::string name = e.path().lexically_relative(folder).generic_string();
    if (e.is_directory()) {
      zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
    } else if (e.is_regular_file()) {
      ASSERT_GE(zip_file_add(z, name.c_str(), zip_source_file(z, e.path().c_str(), 0, -1), ZIP_FL_ENC_UTF_8), 0);
    }
  }
  // libzip reads the added files and writes the archive at this point, so the sources must stay in
  // place until then.
  ASSERT_EQ(zip_close(z), 0);
}

TEST(GameHostEndToEnd, RunsTheSamplePackageAsAFolderAndAsAZip) {
  Platform::Testing::ScratchDir scratch;
  fs::path zip = scratch.Path() / "package.zip";
  ZipFolder(GH_SAMPLE_PACKAGE, zip);
  for (const std::string& package : {std::string(GH_SAMPLE_PACKAGE), zip.string()}) {
    // Both runs share one data folder, so the zip run starts with what the folder run left there.
    // The frame limit is what ends each run, as the consent scene would wait on.
    RunResult r = RunGameHost("--package '" + package + "' --data '" + (scratch.Path() / "data").string() +
                              "' --frames 3 --fps 1000");
    EXPECT_EQ(r.status, 0) << r.output;
    // The consent scene opens first and waits: no consent is stored and none is given.
    EXPECT_EQ(r.output.find("[AppStart]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
  }
  // Nothing in the test creates this folder, so its presence shows that gamehost did.
  EXPECT_TRUE(fs::is_directory(scratch.Path() / "data"));
}

TEST(GameHostEndToEnd, FailsWithAOneLineReason) {
  Platform::Testing::ScratchDir scratch;
  RunResult missing = RunGameHost("--package '" + (scratch.Path() / "nothing.zip").string() + "' --frames 1");
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.output.rfind("gamehost: package not found", 0), 0u) << missing.output;
  // The first newline is also the last character, so the output is exactly one line.
  EXPECT_EQ(missing.output.find('\n'), missing.output.size() - 1);

  std::FILE* f = std::fopen((scratch.Path() / "broken.zip").c_str(), "w");
  std::fputs("not a zip", f);
  // Closing writes the buffered text to disk before gamehost opens the file.
  std::fclose(f);
  RunResult broken = RunGameHost("--package '" + (scratch.Path() / "broken.zip").string() + "' --frames 1");
  EXPECT_NE(broken.status, 0);
  EXPECT_EQ(broken.output.rfind("gamehost: package unreadable", 0), 0u) << broken.output;

  RunResult bad = RunGameHost("--frames many");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.output.rfind("gamehost: --frames", 0), 0u) << bad.output;

  RunResult unknown = RunGameHost("--bogus");
  EXPECT_EQ(unknown.status, 2);
  // Compares the entire output: the "gamehost: " prefix and the "(see --help)" hint are added
  // around the parser's error text.
  EXPECT_EQ(unknown.output, "gamehost: unknown argument '--bogus' (see --help)\n");

  RunResult help = RunGameHost("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: gamehost"), std::string::npos);
}

}  // namespace
