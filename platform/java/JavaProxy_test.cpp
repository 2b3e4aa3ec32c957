// Interface proxies called on Java threads, their ownership by the Java side, runnables, and thread
// attachment, against a real in-process VM (-Xcheck:jni).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaRunnable.h"
#include "platform/java/JavaVm.h"
#include "platform/java/testing/JavaTestSupport.h"

namespace {

using namespace Platform::Java;
using namespace std::chrono_literals;

constexpr auto kDeadline = 20s;

// Records what Java called, and on which thread; tells when it is destroyed.
class Listener : public JavaProxy {
 public:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    bool destroyed = false;
  };

  explicit Listener(std::shared_ptr<Shared> shared)
      : JavaProxy("gamehost.testing.Probe$Listener"), m_shared(std::move(shared)) {
    On("onEvent", [this](int32_t code, JavaText text) {
      if (code < 0) throw std::runtime_error("negative code " + std::to_string(code));
      Record("onEvent(" + std::to_string(code) + ", " + text.value_or("null") + ") @" + ThreadName());
    });
  }
  ~Listener() override {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->destroyed = true;
    m_shared->changed.notify_all();
  }
  JavaValue Invoke(const std::string& method, const JavaArgs& args) override {
    if (method == "twice") return 2 * args.at(0).Get<int32_t>();
    return JavaProxy::Invoke(method, args);
  }

  static std::string ThreadName() {
    auto t = JavaClass::ForName("java.lang.Thread")->CallStatic<std::shared_ptr<JavaObject>>("currentThread");
    return t->Call<JavaText>("getName").value_or("?");
  }

 private:
  void Record(std::string call) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->calls.push_back(std::move(call));
    m_shared->changed.notify_all();
  }
  std::shared_ptr<Shared> m_shared;
};

class JavaProxies : public Testing::JvmTest {
 protected:
  std::vector<std::string> ClassPath() const override { return {GH_JAVA_TEST_JAR}; }
  std::shared_ptr<JavaClass> Probe() { return JavaClass::ForName("gamehost.testing.Probe"); }

  // Runs Java's collector until `done` holds (the cleaner thread releases proxies asynchronously).
  bool CollectUntil(Listener::Shared& shared, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    std::unique_lock<std::mutex> lock(shared.mutex);
    while (!done()) {
      lock.unlock();
      Probe()->CallStatic("collectGarbage");
      lock.lock();
      if (shared.changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + 20ms), done)) break;
      if (std::chrono::steady_clock::now() >= deadline) return false;
    }
    return true;
  }
};

TEST_F(JavaProxies, JavaCallsReachTheHostOnTheCallingJavaThread) {
  auto shared = std::make_shared<Listener::Shared>();
  auto listener = std::make_shared<Listener>(shared);
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callOnThread", {listener, "sdk-thread-1", 7, "héllo 😀"}), "ok");
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callOnThread", {listener, "sdk-thread-2", 8, JavaText{}}), "ok");
  EXPECT_EQ(shared->calls, (std::vector<std::string>{"onEvent(7, héllo 😀) @sdk-thread-1", "onEvent(8, null) @sdk-thread-2"}));
  EXPECT_EQ(Probe()->CallStatic<int32_t>("callTwice", {listener, 21}), 42);  // a result goes back boxed
  // Object's methods are answered by the Java side: identity equality and hash.
  EXPECT_EQ(Probe()->CallStatic<JavaText>("identity", {listener}), "true true true");
}

TEST_F(JavaProxies, FailuresOfTheHostBecomeJavaExceptionsAtTheCaller) {
  auto shared = std::make_shared<Listener::Shared>();
  auto listener = std::make_shared<Listener>(shared);
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callOnThread", {listener, "t", -1, "x"}),
            "java.lang.RuntimeException: negative code -1");
  // A method the host does not implement (the interface's default method included).
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callDescribe", {listener}), "java.lang.UnsupportedOperationException");
  EXPECT_TRUE(shared->calls.empty());
}

TEST_F(JavaProxies, TheJavaSideOwnsTheHostObjectSoLateCallbacksFindIt) {
  auto shared = std::make_shared<Listener::Shared>();
  {
    auto listener = std::make_shared<Listener>(shared);
    Probe()->CallStatic("keep", {listener});
  }  // the host lets go; Java still holds the listener
  ASSERT_TRUE(CollectUntil(*shared, [] { return true; }));
  EXPECT_FALSE(shared->destroyed);
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callKept", {"late", 1, "still here"}), "ok");
  EXPECT_EQ(shared->calls, (std::vector<std::string>{"onEvent(1, still here) @late"}));
  Probe()->CallStatic("drop");
  EXPECT_TRUE(CollectUntil(*shared, [&] { return shared->destroyed; })) << "Java never released the proxy";
}

TEST_F(JavaProxies, AHostHeldProxyOutlivesItsJavaObjectAndGetsANewOne) {
  auto shared = std::make_shared<Listener::Shared>();
  auto listener = std::make_shared<Listener>(shared);
  Probe()->CallStatic("keep", {listener});
  Probe()->CallStatic("drop");
  ASSERT_TRUE(CollectUntil(*shared, [] { return true; }));
  EXPECT_FALSE(shared->destroyed);
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callOnThread", {listener, "again", 2, "y"}), "ok");
  EXPECT_EQ(shared->calls, (std::vector<std::string>{"onEvent(2, y) @again"}));
}

TEST_F(JavaProxies, ProxiesFitParametersOfTheirInterfaceOnly) {
  auto listener = std::make_shared<Listener>(std::make_shared<Listener::Shared>());
  EXPECT_EQ(Probe()->CallStatic<JavaText>("anyRef", {listener}).value().rfind("jdk.proxy", 0), 0u);
  try {
    Probe()->CallStatic("seq", {listener});
    FAIL() << "a proxy fitted a CharSequence";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.ClassName(), "java.lang.NoSuchMethodError");
    EXPECT_NE(std::string(e.what()).find("(gamehost.testing.Probe$Listener)"), std::string::npos) << e.what();
  }
}

TEST_F(JavaProxies, RunnablesRunOnTheJavaThreadAndOneShotsOnlyOnce) {
  std::atomic<int> runs{0};
  std::string thread;
  auto runnable = JavaRunnable::Create([&] {
    ++runs;
    thread = Listener::ThreadName();
  });
  EXPECT_EQ(Probe()->CallStatic<JavaText>("runOnThread", {runnable, "ui", 3}), "ok");
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(thread, "ui");

  const size_t before = JavaRunnable::LiveCallbacks();
  auto once = JavaRunnable::Create([&] { runs += 10; }, true);
  EXPECT_EQ(JavaRunnable::LiveCallbacks(), before + 1);
  EXPECT_EQ(Probe()->CallStatic<JavaText>("runOnThread", {once, "ui", 2}), "ok");
  EXPECT_EQ(runs, 13);
  EXPECT_EQ(JavaRunnable::LiveCallbacks(), before);  // released right after its run

  // A callback that throws is logged; Java sees a normal return.
  auto failing = JavaRunnable::Create([] { throw std::runtime_error("boom"); });
  EXPECT_EQ(Probe()->CallStatic<JavaText>("runOnThread", {failing, "ui", 1}), "ok");
}

TEST_F(JavaProxies, HostThreadsAttachWhenTheyCallAndDetachWhenTheyEnd) {
  const int before = Probe()->CallStatic<int32_t>("liveThreads", {"gamehost-native"});
  int during = -1;
  std::string failure;
  std::thread worker([&] {
    try {
      during = Probe()->CallStatic<int32_t>("liveThreads", {"gamehost-native"});
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(Probe()->CallStatic<int32_t>("liveThreads", {"gamehost-native"}), before);
}

TEST_F(JavaProxies, HandlersMakingManyCallsFreeTheirLocalReferences) {
  // Inside a native method called by Java, -Xcheck:jni checks the frame's references on return.
  class Busy : public JavaProxy {
   public:
    Busy() : JavaProxy("gamehost.testing.Probe$Listener") {
      On("onEvent", [](int32_t n, JavaText) {
        auto probe = JavaClass::ForName("gamehost.testing.Probe");
        for (int i = 0; i < n; ++i) probe->CallStatic<JavaText>("anyRef", {i});
      });
    }
  };
  EXPECT_EQ(Probe()->CallStatic<JavaText>("callOnThread", {std::make_shared<Busy>(), "busy", 500, "x"}), "ok");
}

}  // namespace
