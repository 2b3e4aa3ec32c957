/*
 * Starts one checked VM for the whole test process and collects its output lines in a shared list,
 * which the mutex guards because the VM may print from its own threads. SetUp empties the list, so
 * a test does not answer for lines left by earlier ones.
 */
#include "platform/java/testing/JavaTestSupport.h"

#include <mutex>

#include "platform/java/JavaVm.h"

namespace Platform::Java::Testing {

namespace {
std::mutex g_mutex;
std::vector<std::string> g_output;  // guarded by g_mutex
}  // namespace

void StartTestVm(const std::vector<std::string>& classPath) {
  // A VM cannot be started twice, so the first class path stays in force.
  if (JavaVm::IsRunning()) return;
  JavaVmOptions options;
  options.classPath = classPath;
  options.vmOptions = {"-Xcheck:jni"};
  options.output = [](std::string_view line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_output.emplace_back(line);
  };
  JavaVm::Configure(std::move(options));
  std::string error;
  ASSERT_TRUE(JavaVm::Start(&error)) << error;
}

std::vector<std::string> TakeVmOutput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return std::exchange(g_output, {});
}

void JvmTest::SetUp() {
  StartTestVm(ClassPath());
  TakeVmOutput();
}

void JvmTest::TearDown() {
  for (const std::string& line : TakeVmOutput())
    EXPECT_TRUE(line.find("WARNING") == std::string::npos && line.find("FATAL") == std::string::npos &&
                line.find("JNI") == std::string::npos)
        << "the Java VM reported: " << line;
}

}  // namespace Platform::Java::Testing
