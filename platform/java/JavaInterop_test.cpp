// Classes, constructors, calls with typed results, method look-up, fields, texts and failures, against
// a real in-process VM (-Xcheck:jni) and the test class gamehost.testing.Probe.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaObject.h"
#include "platform/java/JavaVm.h"
#include "platform/java/testing/JavaTestSupport.h"

namespace {

using namespace Platform::Java;

class JavaInterop : public Testing::JvmTest {
 protected:
  std::vector<std::string> ClassPath() const override { return {GH_JAVA_TEST_JAR}; }
  std::shared_ptr<JavaClass> Probe() { return JavaClass::ForName("gamehost.testing.Probe"); }
  std::vector<std::string> Journal() {
    std::vector<std::string> out;
    const JavaTextArray entries = Probe()->CallStatic<JavaTextArray>("takeJournal");
    for (const JavaText& t : *entries) out.push_back(t.value_or("null"));
    return out;
  }
};

// Expects `fn` to throw a JavaException of `javaClass` whose message contains `part`.
template <class F>
void ExpectJavaError(F fn, const std::string& javaClass, const std::string& part) {
  try {
    fn();
    ADD_FAILURE() << "no error; expected " << javaClass;
  } catch (const JavaException& e) {
    EXPECT_EQ(e.ClassName(), javaClass) << e.what();
    EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

TEST_F(JavaInterop, ClassesByFullNameIncludingNestedOnesAndMissingOnes) {
  EXPECT_EQ(JavaClass::ForName("java.util.HashMap")->Name(), "java.util.HashMap");
  EXPECT_EQ(JavaClass::ForName("java.util.HashMap").get(), JavaClass::ForName("java.util.HashMap").get());
  EXPECT_EQ(JavaClass::ForName("java.util.AbstractMap$SimpleEntry")->Name(), "java.util.AbstractMap$SimpleEntry");
  EXPECT_EQ(JavaClass::ForName("java.lang.Integer")->GetStatic<int32_t>("MAX_VALUE"), 2147483647);
  ExpectJavaError([] { JavaClass::ForName("no.such.Thing"); }, "java.lang.NoClassDefFoundError", "no.such.Thing");
}

TEST_F(JavaInterop, ConstructorsPickByArgumentsAndReachNonPublicOnes) {
  JavaObject a("gamehost.testing.Probe", {"first", 3});
  EXPECT_EQ(a.Call<JavaText>("getLabel"), "first");
  EXPECT_EQ(a.Get<int32_t>("count"), 3);
  JavaObject b("gamehost.testing.Probe");
  EXPECT_EQ(b.Get<JavaText>("label"), "none");
  JavaObject c("gamehost.testing.Probe", {"private"});  // Probe(CharSequence) is private
  EXPECT_EQ(c.Get<JavaText>("label"), "private!");
  EXPECT_EQ(a.Class().Name(), "gamehost.testing.Probe");
  ExpectJavaError([] { JavaObject("gamehost.testing.Probe", {1, 2}); }, "java.lang.NoSuchMethodError",
                  "constructor gamehost.testing.Probe.<init>(int, int)");
}

// Each row: a static method of Probe, the arguments, the text result expected.
struct OverloadCase {
  const char* method;
  JavaArgs args;
  const char* expected;
};

TEST_F(JavaInterop, ArgumentsFitParametersTheWayJavaConvertsThem) {
  auto integer = JavaClass::ForName("java.lang.Integer")->CallStatic<std::shared_ptr<JavaObject>>("valueOf", {5});
  auto probe = std::make_shared<JavaObject>("gamehost.testing.Probe", JavaArgs{"p", 0});
  const std::vector<OverloadCase> cases = {
      {"over", {1}, "int"},
      {"over", {int64_t{1}}, "long"},
      {"over", {1.5}, "double"},
      {"over", {1.5f}, "double"},  // float widens to double
      {"over", {true}, "boolean"},
      {"over", {"x"}, "String"},
      {"over", {nullptr}, "String"},  // null fits both references; String is the more specific
      {"over", {integer}, "Object"},  // an Integer object stays an object
      {"seq", {"abc"}, "CharSequence:abc"},
      {"anyRef", {nullptr}, "null"},
      {"anyRef", {7}, "java.lang.Integer"},
      {"anyRef", {int64_t{7}}, "java.lang.Long"},
      {"anyRef", {true}, "java.lang.Boolean"},
      {"anyRef", {2.5}, "java.lang.Double"},
      {"anyRef", {"t"}, "java.lang.String"},
      {"box", {9}, "Integer:9"},
      {"number", {9}, "Integer:9"},
      {"number", {int64_t{9}}, "Long:9"},
      {"mixed", {"a", 1, false, probe}, "a1falsep"},
  };
  for (const OverloadCase& c : cases)
    EXPECT_EQ(Probe()->CallStatic<JavaText>(c.method, c.args), c.expected) << c.method;

  EXPECT_EQ(Probe()->CallStatic<int64_t>("widenToLong", {int32_t{-3}}), -3);
  EXPECT_EQ(Probe()->CallStatic<double>("widenToDouble", {int64_t{1} << 40}), std::ldexp(1.0, 40));
  EXPECT_EQ(Probe()->CallStatic<int32_t>("unbox", {integer}), 6);       // Integer -> int
  EXPECT_EQ(Probe()->CallStatic<int64_t>("unboxWiden", {integer}), 10);  // Integer -> int -> long
  EXPECT_EQ(Probe()->CallStatic<float>("half", {3.0}), 1.5f);           // a script number fits a float last
  EXPECT_EQ(Probe()->CallStatic<int32_t>("sum", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 55);

  ExpectJavaError([&] { Probe()->CallStatic<JavaText>("box", {int64_t{1}}); }, "java.lang.NoSuchMethodError",
                  "static method gamehost.testing.Probe.box(long); there are: box(java.lang.Integer)");
  ExpectJavaError([&] { Probe()->CallStatic<int32_t>("unbox", {"1"}); }, "java.lang.NoSuchMethodError", "(String)");
  ExpectJavaError([&] { Probe()->CallStatic<JavaText>("amb", {"a", "b"}); }, "java.lang.NoSuchMethodError",
                  "ambiguous call");
  ExpectJavaError([&] { Probe()->CallStatic("getLabel"); }, "java.lang.NoSuchMethodError", "static method");
}

TEST_F(JavaInterop, ResultsAreReadAsTheTypeAskedForOrFailClearly) {
  JavaObject p("gamehost.testing.Probe", {"r", 1});
  EXPECT_EQ(p.Call<JavaIntArray>("intsOf", {4}), (std::vector<int32_t>{0, 1, 4, 9}));
  EXPECT_EQ(p.Call<int64_t>("longValue"), int64_t{1} << 40);
  EXPECT_EQ(p.Call<int32_t>("boxedInt"), 42);        // an Integer behind an Object result
  EXPECT_EQ(p.Call<int64_t>("boxedInt"), 42);        // widened
  EXPECT_EQ(p.Call<int64_t>("boxedLong"), 42);
  EXPECT_EQ(p.Call<std::shared_ptr<JavaObject>>("maybe", {false}), nullptr);
  EXPECT_EQ(p.Call<std::shared_ptr<JavaObject>>("maybe", {true})->ToString(), "7");
  JavaObjectArray objects = p.Call<JavaObjectArray>("objects");
  ASSERT_TRUE(objects && objects->size() == 3);
  EXPECT_EQ((*objects)[0]->ToString(), "x");
  EXPECT_EQ((*objects)[2], nullptr);
  EXPECT_EQ(p.Call<std::shared_ptr<JavaObject>>("chain", {"one"})->Get<JavaText>("label"), "r");

  ExpectJavaError([&] { p.Call<int32_t>("longValue"); }, "java.lang.ClassCastException",
                  "gamehost.testing.Probe.longValue: long cannot be read as an int");
  ExpectJavaError([&] { p.Call<int32_t>("boxedLong"); }, "java.lang.ClassCastException", "a java.lang.Long");
  ExpectJavaError([&] { p.Call<bool>("maybe", {false}); }, "java.lang.NullPointerException", "null cannot be read");
  ExpectJavaError([&] { p.Call<JavaText>("boxedInt"); }, "java.lang.ClassCastException", "cannot be read as a String");
  ExpectJavaError([&] { Probe()->CallStatic<JavaText>("notAString"); }, "java.lang.ClassCastException", "int");
}

TEST_F(JavaInterop, IgnoredResultsAreStillCalledWithTheRealReturnType) {
  JavaObject p("gamehost.testing.Probe");
  Journal();
  p.Call("chain", {"a"});  // returns Probe: called as an object method, result dropped
  p.Call("chain", {"b"});
  EXPECT_EQ(Journal(), (std::vector<std::string>{"chain(a) @main", "chain(b) @main"}));
}

TEST_F(JavaInterop, FieldsReadAndWriteByTheirOwnTypes) {
  JavaObject p("gamehost.testing.Probe", {"f", 2});
  p.Set("count", 12);
  p.Set("big", 5);                // int widens to long
  p.Set("ratio", 0.25);           // a script number fits a float field
  p.Set("flag", true);
  p.Set("label", JavaText{});     // null
  p.Set("any", "text");
  EXPECT_EQ(p.Get<int32_t>("count"), 12);
  EXPECT_EQ(p.Get<int64_t>("big"), 5);
  EXPECT_EQ(p.Get<float>("ratio"), 0.25f);
  EXPECT_TRUE(p.Get<bool>("flag"));
  EXPECT_EQ(p.Get<JavaText>("label"), std::nullopt);
  EXPECT_EQ(p.Get<JavaText>("any"), "text");
  EXPECT_EQ(p.Get<int32_t>("hidden"), 5);  // protected
  EXPECT_EQ(p.Get<JavaIntArray>("ints"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(p.Get<JavaTextArray>("texts"), (std::vector<JavaText>{"a", std::nullopt, "ü"}));
  EXPECT_EQ(p.Get<JavaBytes>("bytes"), (std::vector<uint8_t>{0, 1, 0xff}));
  EXPECT_EQ(Probe()->GetStatic<int32_t>("CONSTANT"), 17);
  Probe()->SetStatic("staticLabel", "changed");
  EXPECT_EQ(Probe()->GetStatic<JavaText>("staticLabel"), "changed");

  ExpectJavaError([&] { p.Set("count", "12"); }, "java.lang.ClassCastException", "int field");
  ExpectJavaError([&] { p.Get<int32_t>("missing"); }, "java.lang.NoSuchFieldError", "gamehost.testing.Probe.missing");
  ExpectJavaError([&] { Probe()->GetStatic<int32_t>("count"); }, "java.lang.NoSuchFieldError", "an instance field");
}

TEST_F(JavaInterop, TextsSurviveAsUtf16EmojiAndNulsIncluded) {
  const std::vector<std::string> texts = {"", "plain", "确认", "😀 ok", std::string("a\0b", 3), "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"};
  for (const std::string& t : texts) EXPECT_EQ(Probe()->CallStatic<JavaText>("echo", {t}), t);
  EXPECT_EQ(Probe()->CallStatic<int32_t>("units", {"😀"}), 2);  // one surrogate pair
  EXPECT_EQ(Probe()->CallStatic<int32_t>("units", {std::string("a\0b", 3)}), 3);
  EXPECT_EQ(Probe()->CallStatic<int32_t>("codePoint", {"😀", 0}), 0x1F600);
  EXPECT_EQ(Probe()->CallStatic<JavaText>("echo", {"\xFF" "x"}), "\xEF\xBF\xBDx");  // malformed UTF-8: U+FFFD
  EXPECT_EQ(Probe()->CallStatic<JavaText>("echo", {JavaText{}}), std::nullopt);
}

TEST_F(JavaInterop, JavaExceptionsBecomeErrorsWithClassAndMessage) {
  try {
    Probe()->CallStatic("fail", {"bad 😀 state"});
    FAIL() << "no error";
  } catch (const JavaException& e) {
    EXPECT_EQ(e.ClassName(), "java.lang.IllegalStateException");
    EXPECT_EQ(e.JavaMessage(), "bad 😀 state");
    EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: bad 😀 state");
    ASSERT_NE(e.Throwable(), nullptr);
  }
  // The VM is usable right after (the exception was cleared).
  EXPECT_EQ(Probe()->CallStatic<JavaText>("over", {1}), "int");
}

TEST_F(JavaInterop, DisposedObjectsRefuseUse) {
  auto p = std::make_shared<JavaObject>("gamehost.testing.Probe");
  EXPECT_FALSE(p->IsDisposed());
  p->Dispose();
  EXPECT_TRUE(p->IsDisposed());
  EXPECT_EQ(p->ToString(), "null");
  ExpectJavaError([&] { p->Call("chain", {"x"}); }, "java.lang.IllegalStateException", "released");
  ExpectJavaError([&] { Probe()->CallStatic<JavaText>("anyRef", {p}); }, "java.lang.IllegalStateException",
                  "released");
}

TEST_F(JavaInterop, ManyCallsFreeTheirLocalReferences) {
  // Each call makes locals (strings, boxes, results); a leak would grow the attached thread's frame
  // without bound and -Xcheck:jni reports it.
  // The loop runs in a frame planned for 16 references.
  JavaObject p("gamehost.testing.Probe", {"loop", 0});
  JNIEnv* env = JavaVm::Env();
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(Probe()->CallStatic<JavaText>("anyRef", {i}), "java.lang.Integer");
    p.Call<std::shared_ptr<JavaObject>>("chain", {"x"});
    p.Get<JavaTextArray>("texts");
  }
  env->PopLocalFrame(nullptr);
  Journal();
}

}  // namespace
