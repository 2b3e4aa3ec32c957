// Each dependency is linked and called once, so a missing or broken install fails here first.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>
#include <libplatform/libplatform.h>
#include <openssl/evp.h>
#include <v8.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

TEST(DependencySmoke, ZlibRoundTrip) {
  const std::string text(1000, 'a');
  // An in-out value: the buffer's capacity going in, the packed size coming out. compressBound
  // gives the worst case, so compress cannot run out of room.
  uLongf packedLen = compressBound(text.size());
  std::vector<Bytef> packed(packedLen);
  ASSERT_EQ(compress(packed.data(), &packedLen, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  // A run of 1000 equal letters must shrink, so a mere copy would fail here.
  EXPECT_LT(packedLen, text.size());
  std::string back(text.size(), '\0');
  uLongf backLen = back.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backLen, packed.data(), packedLen), Z_OK);
  EXPECT_EQ(back, text);
}

TEST(DependencySmoke, OpenSslEvpMd5) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  ASSERT_EQ(EVP_Digest("abc", 3, digest, &len, EVP_md5(), nullptr), 1);
  // An MD5 digest has 16 bytes, so 32 hex digits and the terminating zero.
  char hex[33];
  // Each call writes two digits and a zero, which the next call overwrites; the last, at i = 15,
  // fills hex[30] to hex[32].
  for (unsigned i = 0; i < len; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DependencySmoke, CurlVersionAndEasyHandle) {
  ASSERT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK);
  CURL* easy = curl_easy_init();
  ASSERT_NE(easy, nullptr);
  // Setting the URL only stores it; no transfer is performed, so nothing has to listen there.
  EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1:1/"), CURLE_OK);
  curl_easy_cleanup(easy);
  // TLS support is a build option of libcurl, so a library without it would link and still fail
  // here.
  EXPECT_NE(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SSL, 0);
  curl_global_cleanup();
}

TEST(DependencySmoke, NlohmannOrderedJsonKeepsMemberOrder) {
  // "z" stands before "a" on purpose: the plain nlohmann::json type sorts its keys and would print
  // "a" first.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(R"({"z":1,"a":[true,null]})");
  EXPECT_EQ(j.dump(), R"({"z":1,"a":[true,null]})");
}

TEST(DependencySmoke, LibzipWritesAndReadsAnArchive) {
  // A name of this process's own: other runs of the suite share the temporary folder.
  const std::string path = testing::TempDir() + "/smoke_" + std::to_string(::getpid()) + ".zip";
  std::remove(path.c_str());
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  static const char kText[] = "hello zip";
  // With a last argument of 0 libzip neither copies nor frees the bytes, so they must stay valid
  // until zip_close writes them. The size leaves out the terminating zero, giving 9 bytes.
  zip_source_t* src = zip_source_buffer(za, kText, sizeof(kText) - 1, 0);
  // Once the add succeeds the archive owns the source, so it is not freed here.
  ASSERT_GE(zip_file_add(za, "res/a.txt", src, ZIP_FL_OVERWRITE), 0);
  // The archive is written to disk at this point, which is why it is closed before being reopened
  // for reading.
  ASSERT_EQ(zip_close(za), 0);

  za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  ASSERT_NE(za, nullptr);
  zip_file_t* f = zip_fopen(za, "res/a.txt", 0);
  ASSERT_NE(f, nullptr);
  // Zero-filled, so the 9 bytes read are followed by a terminator and can be compared as a string.
  char buf[32] = {};
  EXPECT_EQ(zip_fread(f, buf, sizeof(buf)), static_cast<zip_int64_t>(sizeof(kText) - 1));
  EXPECT_STREQ(buf, kText);
  zip_fclose(f);
  zip_close(za);
  std::remove(path.c_str());
}

namespace {
// Module sources by import name. The test fills it before compiling, as at() throws for a name
// that is not there.
std::map<std::string, std::string> g_modules;
std::map<int, std::string> g_moduleNames;

// The origin's last argument marks the source as an ES module, which CompileModule requires.
v8::MaybeLocal<v8::Module> CompileModule(v8::Isolate* isolate, const std::string& name) {
  v8::ScriptOrigin origin(isolate, v8::String::NewFromUtf8(isolate, name.c_str()).ToLocalChecked(), 0, 0, false, -1,
                          v8::Local<v8::Value>(), false, false, true);
  v8::ScriptCompiler::Source source(v8::String::NewFromUtf8(isolate, g_modules.at(name).c_str()).ToLocalChecked(),
                                    origin);
  return v8::ScriptCompiler::CompileModule(isolate, &source);
}

// V8 calls this during InstantiateModule for an import. The specifier is used unchanged as the
// key, so 'lib.mjs' must match its g_modules entry exactly; no path is resolved against the
// importing module.
v8::MaybeLocal<v8::Module> Resolve(v8::Local<v8::Context> context, v8::Local<v8::String> specifier,
                                   v8::Local<v8::FixedArray>, v8::Local<v8::Module>) {
  v8::String::Utf8Value spec(context->GetIsolate(), specifier);
  return CompileModule(context->GetIsolate(), *spec);
}
}  // namespace

// V8 needs its platform and Initialize before the first isolate, and the teardown runs in reverse.
// It cannot be initialized again after V8::Dispose, so another V8 test in the same process would
// have to share this setup.
TEST(DependencySmoke, V8EvaluatesAnEsModuleThatImportsAnother) {
  std::unique_ptr<v8::Platform> platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  ASSERT_TRUE(v8::V8::Initialize());
  g_modules["lib.mjs"] = "export function twice(x) { return 2 * x; }";
  g_modules["main.mjs"] = "import { twice } from 'lib.mjs'; export const answer = twice(21);";

  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
  v8::Isolate* isolate = v8::Isolate::New(params);
  {
    // The scopes and local handles live in this inner block because they must be gone before the
    // isolate is disposed.
    v8::Isolate::Scope isolateScope(isolate);
    v8::HandleScope handles(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope contextScope(context);
    v8::Local<v8::Module> mod = CompileModule(isolate, "main.mjs").ToLocalChecked();
    ASSERT_TRUE(mod->InstantiateModule(context, Resolve).FromMaybe(false));
    ASSERT_FALSE(mod->Evaluate(context).IsEmpty());
    // Evaluate can return a promise even when the module's code threw, so the status is what shows
    // that it ran to its end.
    ASSERT_EQ(mod->GetStatus(), v8::Module::kEvaluated);
    v8::Local<v8::Object> ns = mod->GetModuleNamespace().As<v8::Object>();
    v8::Local<v8::Value> answer =
        ns->Get(context, v8::String::NewFromUtf8Literal(isolate, "answer")).ToLocalChecked();
    // main.mjs exports twice(21), so 42 proves that the imported function was linked and called.
    EXPECT_EQ(answer->Int32Value(context).FromJust(), 42);
  }
  isolate->Dispose();
  // The isolate does not own the allocator and may use it until disposed, so it is deleted
  // afterwards.
  delete params.array_buffer_allocator;
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
}

TEST(DependencySmoke, JvmStartsInProcessAndCallsAStaticMethod) {
  // Held in a named string because optionString is a plain char pointer into it, which must stay
  // valid while the JVM is created.
  std::string cp = std::string("-Djava.class.path=") + SMOKE_JAVA_CLASSPATH;
  JavaVMOption options[1];
  options[0].optionString = cp.data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = 1;
  args.options = options;
  JavaVM* jvm = nullptr;
  JNIEnv* env = nullptr;
  ASSERT_EQ(JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&env), &args), JNI_OK);
  jclass cls = env->FindClass("SmokeMath");
  ASSERT_NE(cls, nullptr);
  // "(II)I" means two ints in and an int out; a method with another signature is not found and
  // gives null.
  jmethodID mid = env->GetStaticMethodID(cls, "addTwice", "(II)I");
  ASSERT_NE(mid, nullptr);
  // 14 is twice the sum of 3 and 4, so both arguments must have arrived.
  EXPECT_EQ(env->CallStaticIntMethod(cls, mid, 3, 4), 14);
  jvm->DestroyJavaVM();
}
