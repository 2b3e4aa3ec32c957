#pragma once
// Tests that need the Java VM: the process's VM is started once, in-process, with -Xcheck:jni and the
// test's class path, its output captured. JvmTest fails any test during which the VM reported a JNI
// misuse (a -Xcheck:jni warning or error). Main thread of the test process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform::Java::Testing {

// Starts the VM (first call only) with the given class path entries after the product jar.
void StartTestVm(const std::vector<std::string>& classPath);

// Lines the VM printed since the last call.
std::vector<std::string> TakeVmOutput();

// Base fixture: SetUp starts the VM with `ClassPath()`; TearDown fails on JNI warnings.
class JvmTest : public ::testing::Test {
 protected:
  virtual std::vector<std::string> ClassPath() const = 0;
  void SetUp() override;
  void TearDown() override;
};

}  // namespace Platform::Java::Testing
