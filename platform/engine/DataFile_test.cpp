// Files written into the persistent data folder: whole or not at all, only inside the folder, and a
// refusal that says why.
#include "platform/engine/DataFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/engine/testing/EngineTestSupport.h"

namespace {

using Platform::Testing::ScratchDir;
using Platform::Testing::SteppedEngine;

std::string Refusal(const std::string& path) {
  try {
    Platform::InsideDataFolder(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "accepted";
}

TEST(DataFile, WritesWholeFilesOnlyInsideTheDataFolder) {
  ScratchDir dir;
  Platform::EngineOptions options;
  options.dataPath = dir.Path();
  SteppedEngine engine(options);
  const std::string root = dir.Path().string();

  Platform::WriteFileAtomically(Platform::InsideDataFolder(root + "/a.txt"), "one");
  Platform::WriteFileAtomically(Platform::InsideDataFolder(root + "/a.txt"), "two");
  std::ifstream in(root + "/a.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "two");
  EXPECT_FALSE(std::filesystem::exists(root + "/a.txt.tmp"));
  EXPECT_THROW(Platform::WriteFileAtomically(root + "/no/such/folder.txt", "x"), std::runtime_error);

  EXPECT_EQ(Refusal(root + "/x/../b.txt"), "accepted");
  EXPECT_EQ(Refusal(root + "/../outside.txt"), "'" + root + "/../outside.txt' is outside the persistent data folder");
  EXPECT_EQ(Refusal(root), "'" + root + "' is outside the persistent data folder");
  // A relative path is taken from the working folder: the message says so.
  EXPECT_EQ(Refusal("rel.txt"),
            "'rel.txt' is outside the persistent data folder (a relative path is taken from the working folder; "
            "start it with Application.persistentDataPath)");
}

}  // namespace
