#pragma once
// The SDK bridge's tests through the JVM: the process's VM with the sample package's stand-ins
// (-Xcheck:jni), a stepped engine for the main thread's queue, the log captured, and the stand-ins'
// journal ("Class.method(arguments) @thread") and UI thread at hand. The aggregation SDK answers only
// when a test tells it to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/testing/JavaTestSupport.h"
#include "sdk/SDKBridge.h"

namespace SdkTesting {

using Platform::Java::JavaArgs;
using Platform::Java::JavaClass;
using Platform::Java::JavaObject;
using Platform::Java::JavaText;

class SdkJvmTest : public Platform::Java::Testing::JvmTest {
 protected:
  std::vector<std::string> ClassPath() const override { return {GH_STANDINS_JAR}; }
  void SetUp() override {
    JvmTest::SetUp();
    JavaClass::ForName("com.dravosdk.DravoSdk")->SetStatic("autoAnswer", false);
    Journal();
    QXGame::Union::SDKBridge::Clear();
  }

  static std::shared_ptr<JavaClass> Class(const char* name) { return JavaClass::ForName(name); }

  // The journal's entries since the last call.
  static std::vector<std::string> Journal() {
    UiSync();
    const Platform::Java::JavaTextArray entries = Class("gamehost.standins.Journal")->CallStatic<Platform::Java::JavaTextArray>("take");
    std::vector<std::string> out;
    for (const JavaText& e : *entries) out.push_back(e.value_or("null"));
    return out;
  }
  // Waits until the UI thread has run everything posted so far.
  static void UiSync() { ASSERT_TRUE(Class("gamehost.standins.UiThread")->CallStatic<bool>("sync", {int64_t{20000}})); }

  // Every queued event as "name [payload]" (texts quoted, none as null).
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    while (auto e = QXGame::Union::SDKBridge::DequeueEvent()) {
      std::string s = e->name + " [";
      for (size_t i = 0; i < e->parames.size(); ++i) {
        const Platform::ScriptValue& v = e->parames[i];
        s += i ? ", " : "";
        if (const auto* t = v.TryGet<std::string>()) s += "\"" + *t + "\"";
        else if (const auto* n = v.TryGet<int32_t>()) s += std::to_string(*n);
        else if (v.GetKind() == Platform::ScriptValue::Kind::Null) s += "null";
        else s += "object";
      }
      out.push_back(s + "]");
    }
    return out;
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    for (const auto& l : m_log.Lines()) out.push_back(l.text);
    return out;
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : m_log.Lines())
      if (l.text == line) return true;
    return false;
  }

  Platform::Testing::SteppedEngine m_engine;
  Platform::Testing::LogCapture m_log;
};

}  // namespace SdkTesting
