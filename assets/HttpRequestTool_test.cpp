// The HTTP tool and the streaming download handler against a local server: fresh and present files,
// MD5 mismatches and what they leave, retries with exact request counts, stale temp files, resume,
// batch progress, destruction mid-download, the streaming handler's hashing beside the receive, and the
// checks on arguments and paths.
#include "assets/HttpRequestTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "assets/DownloadFileHandler.h"
#include "assets/WebRequestUtil.h"
#include "assets/util/Digest.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

// The result is lower-case hex, the form the tool compares against. The first test upper-cases it
// to force a mismatch.
std::string Md5(const std::string& s) { return Digest::Md5Hex(s.data(), s.size()); }

// Threads of this process now.
int ThreadCount() {
  // Linux lists one directory per thread under /proc/self/task, so the count includes the calling
  // thread. Tests compare two readings instead of expecting a fixed number.
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A fixed seed gives the same bytes on each run, since the output of mt19937 is set by the
// standard. The cast keeps the low 8 bits of each number.
std::string Random(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A file that can't be opened reads as an empty string, so comparing with non-empty content also
// proves that the file exists.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Members are destroyed in reverse order: the server goes first, then the engine, and the scratch
// folder only after both, so files are not removed while the engine still runs.
class HttpRequestToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool = GameObject::Create("Http")->AddComponent<HttpRequestTool>();
    server.Put("a.bin", content);
  }
  // Runs frames of 1/60 s until done() holds, testing it before each frame, so a condition that is
  // already true costs no step. The limit is 30 seconds of real time, not of stepped time. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  template <class F>
  void StepUntil(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "condition not reached";
      se.Step(1.0 / 60);
      if (HttpClient* c = HttpClient::Find()) c->Poll(10);
    }
  }
  // Starts a download of `name` into the scratch folder and runs it to its end.
  struct Outcome {
    int success = 0, fail = 0;
    std::vector<float> progress;
  };
  // The callbacks write into the local o by reference, so the routine has to end before this
  // returns. Waiting on the handle rather than on a callback also shows when neither callback or
  // both were called.
  Outcome Download(const std::string& path, const std::string& target, const std::string& md5, int64_t size = 0) {
    Outcome o;
    RoutineHandle h = tool->StartCoroutine(tool->DownloadFile(
        server.Url(path), target, size, md5, [&] { ++o.success; }, [&] { ++o.fail; }, [&](float p) { o.progress.push_back(p); }));
    StepUntil([&] { return !h.IsRunning(); });
    return o;
  }

  Testing::LogCapture log;
  Testing::ScratchDir dir;
  Testing::SteppedEngine se;
  Testing::HttpTestServer server;
  HttpRequestTool* tool = nullptr;
  // 300003 bytes. The different ending makes a file that was cut short or joined in the wrong
  // order compare unequal.
  const std::string content = std::string(300000, 'q') + "end";
};

TEST_F(HttpRequestToolTest, FreshPresentAndMismatchedDownloads) {
  // The folders res/a do not exist yet, so this download also covers their creation.
  std::string target = (dir.Path() / "res/a/b.bundle").string();
  Outcome fresh = Download("/files/a.bin", target, Md5(content));
  EXPECT_EQ(fresh.success, 1);
  EXPECT_EQ(fresh.fail, 0);
  EXPECT_EQ(fresh.progress, std::vector<float>{1});
  EXPECT_EQ(ReadAll(target), content);
  EXPECT_FALSE(fs::exists(target + ".tmp"));
  EXPECT_TRUE(log.Contains("httpDownloadData.tempFilePath " + target + ".tmp"));
  EXPECT_TRUE(log.Contains("HttpRequestDataDownloadFile " + target + "\n0 0"));
  ASSERT_EQ(tool->m_HttpDownloadDataList.size(), 1u);
  EXPECT_EQ(tool->m_HttpDownloadDataList[0]->progress, 1);

  // Already there with the expected MD5: no request at all.
  Outcome present = Download("/files/a.bin", target, Md5(content));
  EXPECT_EQ(present.success, 1);
  EXPECT_EQ(present.progress, std::vector<float>{1});
  // Still the one request of the fresh download, which shows that the second call was answered
  // from the file on disk.
  EXPECT_EQ(server.Requests("/files/a.bin"), 1);

  // Upper-case, empty or wrong MD5: downloaded, then the check fails, with no retry; the file stays.
  for (std::string md5 : {std::string("ABC"), std::string(""), Md5("other")}) {
    Outcome bad = Download("/files/a.bin", target, md5);
    EXPECT_EQ(bad.success, 0) << md5;
    EXPECT_EQ(bad.fail, 1) << md5;
    EXPECT_TRUE(bad.progress.empty());
    EXPECT_EQ(ReadAll(target), content) << "the file that failed its check stays at the target";
  }
  std::string upper = Md5(content);
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(Download("/files/a.bin", target, upper).fail, 1) << "the comparison is case-sensitive";
  // One fresh download, none for the file already present, three in the loop and one for the
  // upper-case MD5 make 5. A retry after a failed check would raise the count.
  EXPECT_EQ(server.Requests("/files/a.bin"), 5);
}

TEST_F(HttpRequestToolTest, RetriesAreCountedByAttempt) {
  std::string target = (dir.Path() / "x.bin").string();
  Outcome o = Download("/status/404", target, Md5(content));
  EXPECT_EQ(o.fail, 1);
  // Attempts are numbered 1, 2, 3 here, and the last number allowed is RETRY_COUNT.
  EXPECT_EQ(server.Requests("/status/404"), 3);
  EXPECT_EQ(log.Count(LogLevel::Info, "HttpRequestDataDownloadFile NetworkError " + target), 3);
  EXPECT_TRUE(fs::exists(target + ".tmp")) << "a failed transfer leaves its temp file";

  // A record the scripts pass with retryCount 0 is tried four times.
  auto d = std::make_shared<HttpDownloadData>();
  d->url = server.Url("/status/500");
  d->filePath = target;
  int fails = 0;
  d->failCallback = [&] { ++fails; };
  // Counting starts from the record's own retryCount, so 0 gives attempts 0, 1, 2 and 3: four
  // requests, but still a single fail callback after the last.
  RoutineHandle h = tool->StartCoroutine(tool->HttpRequestDataDownloadFile(d));
  StepUntil([&] { return !h.IsRunning(); });
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(server.Requests("/status/500"), 4);
  // The one entry is the record of the 404 download at the top of this test.
  EXPECT_TRUE(tool->m_HttpDownloadDataList.size() == 1) << "a script's record is not listed";

  // GETs: three attempts, one fail callback; a success hands over the body's handler.
  int getFails = 0;
  std::string body;
  // Both GETs run at the same time on one component. Each leaves out the callback that its outcome
  // does not need, so a null callback has to be accepted there.
  RoutineHandle g1 = tool->StartCoroutine(tool->HttpGet(server.Url("/status/503"), nullptr, [&] { ++getFails; }));
  RoutineHandle g2 = tool->StartCoroutine(tool->HttpGet(
      server.Url("/files/a.bin"), [&](std::shared_ptr<DownloadHandler> h) { body = h->GetText(); }, nullptr));
  StepUntil([&] { return !g1.IsRunning() && !g2.IsRunning(); });
  EXPECT_EQ(getFails, 1);
  EXPECT_EQ(server.Requests("/status/503"), 3);
  EXPECT_EQ(body, content);
  EXPECT_EQ(tool->m_HttpRequestDataList.size(), 2u);
  // The record stays listed after its request is released. The text was copied inside the
  // callback, so the test does not depend on the request afterwards.
  EXPECT_EQ(tool->m_HttpRequestDataList[1]->request, nullptr);
}

TEST_F(HttpRequestToolTest, AStaleTempFileIsAppendedToAndTheNextDownloadStartsClean) {
  std::string target = (dir.Path() / "s.bin").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // download opens the file.
  std::ofstream(target + ".tmp", std::ios::binary) << "stale";
  Outcome first = Download("/files/a.bin", target, Md5(content));
  EXPECT_EQ(first.fail, 1);
  // The temp file is opened for appending, so the result is 5 + 300003 bytes with a different MD5.
  // It is moved to the target before the check, and that move is what leaves no temp file behind
  // for the second download.
  EXPECT_EQ(ReadAll(target), "stale" + content);
  Outcome second = Download("/files/a.bin", target, Md5(content));
  EXPECT_EQ(second.success, 1);
  EXPECT_EQ(ReadAll(target), content);
}

TEST_F(HttpRequestToolTest, BatchProgressAndEnd) {
  for (int i = 0; i < 4; ++i) server.Put("f" + std::to_string(i), "file " + std::to_string(i));
  std::vector<std::string> urls, paths, md5s;
  for (int i = 0; i < 4; ++i) {
    // Item 1 fails while items 0, 2 and 3 are served, so the batch has to carry on past a failure
    // in the middle.
    urls.push_back(server.Url(i == 1 ? "/status/404" : "/files/f" + std::to_string(i)));
    paths.push_back((dir.Path() / ("f" + std::to_string(i))).string());
    md5s.push_back(Md5("file " + std::to_string(i)));
  }
  std::vector<float> progress;
  int success = 0, fail = 0;
  RoutineHandle h = tool->StartCoroutine(tool->DownloadFiles(urls, paths, {0, 0, 0, 0}, md5s, [&] { ++success; },
                                                             [&] { ++fail; }, [&](float p) { progress.push_back(p); }));
  StepUntil([&] { return !h.IsRunning(); });
  // Each success adds 1/4 and the failed item reports nothing, so the last value is 0.75 and not
  // 1. Quarters are exact in binary, which allows comparing floats for equality.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(success, 0);
  EXPECT_TRUE(log.Contains("DownloadFiles downloadedCount:3 4"));
  EXPECT_TRUE(log.Contains("DownloadFiles Fail:"));

  // With no items nothing can fail, so the batch ends in success, raising the counter from 0 to 1.
  // The other two callbacks may be null.
  RoutineHandle empty = tool->StartCoroutine(tool->DownloadFiles({}, {}, {}, {}, [&] { ++success; }, nullptr, nullptr));
  StepUntil([&] { return !empty.IsRunning(); });
  EXPECT_EQ(success, 1);
  EXPECT_TRUE(log.Contains("DownloadFiles downloadedCount:0 0"));
  // The exception comes from the call itself, before any routine is started: two urls stand
  // against one path.
  EXPECT_THROW(tool->DownloadFiles({"a", "b"}, {"a"}, {0, 0}, {"", ""}, nullptr, nullptr, nullptr), std::invalid_argument);
}

TEST_F(HttpRequestToolTest, StreamingHandlerWritesChunksChecksAndResumes) {
  std::string target = (dir.Path() / "res/a/b.bundle").string();
  // The test writes the partial file itself, and ofstream does not create missing folders.
  fs::create_directories(dir.Path() / "res/a");
  std::string md5 = Md5(content);
  // Sends one GET through the given handler and returns the request so that its result can be
  // read. With resume it needs the handler built first, because the range is taken from the temp
  // file that the handler opened.
  auto run = [&](std::shared_ptr<HttpDownloadData> d, std::shared_ptr<DownloadFileHandler> handler, bool resume) {
    auto req = WebRequest::Get(server.Url("/files/a.bin"));
    req->downloadHandler = handler;
    // Byte offsets start at 0, so the file's length is the offset of the first missing byte: 1000
    // bytes present gives "bytes=1000-".
    if (resume && d->fileStream) req->SetRequestHeader("Range", "bytes=" + std::to_string(d->fileStream->Length()) + "-");
    auto op = req->SendWebRequest();
    StepUntil([&] { return op->IsDone(); });
    return req;
  };
  auto record = [&] {
    auto d = std::make_shared<HttpDownloadData>();
    d->filePath = target;
    d->md5 = md5;
    d->fileSize = static_cast<int64_t>(content.size());
    return d;
  };
  // An interrupted earlier download left the first 1000 bytes; the caller resumes with a range.
  std::ofstream(dir.Path() / ("res/a/b-" + md5 + ".bundle.tmp"), std::ios::binary) << content.substr(0, 1000);
  auto d = record();
  std::vector<float> progress;
  int success = 0, fail = 0;
  d->progressCallback = [&](float p) { progress.push_back(p); };
  d->successCallback = [&] { ++success; };
  d->failCallback = [&] { ++fail; };
  // The constructor looks for the target and opens the temp file, so the files on disk and the
  // record's path and MD5 must be in place before this line.
  auto handler = std::make_shared<DownloadFileHandler>(d);
  EXPECT_FALSE(handler->HasExistFile);
  // Here the MD5 goes between the name and its extension, unlike the tool's own downloads, which
  // only add ".tmp" to the target. A partial file is thus resumed only for the same expected
  // content.
  EXPECT_EQ(d->tempFilePath, (dir.Path() / ("res/a/b-" + md5 + ".bundle.tmp")).string());
  EXPECT_EQ(d->fileStream->Length(), 1000);
  run(d, handler, true);
  EXPECT_EQ(server.LastRange("/files/a.bin"), "bytes=1000-");
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(ReadAll(target), content);
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.back(), 1.0f);
  // Progress counts the bytes kept from before: the first report is (1000 + chunk) / 300003, hence
  // above 1000 / 300003.
  EXPECT_GT(progress.front(), 1000.0f / content.size());
  EXPECT_EQ(d->fileStream, nullptr);
  EXPECT_TRUE(log.Contains("DownloadFileHandler CompleteContent " + target));

  // Present with the expected MD5: no temp file, and a request through it stops at its first chunk.
  auto again = record();
  auto present = std::make_shared<DownloadFileHandler>(again);
  EXPECT_TRUE(present->HasExistFile);
  EXPECT_EQ(again->fileStream, nullptr);
  // No range is asked for, as there is no open stream to measure. The handler turns the data down,
  // which ends the request with DataProcessingError and leaves the target as it was.
  auto req = run(again, present, false);
  EXPECT_EQ(req->GetResult(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(ReadAll(target), content);

  // Unknown size: progress 0, never NaN. An MD5 that would change the path is refused.
  fs::remove(target);
  auto unknown = record();
  unknown->fileSize = 0;
  unknown->md5 = md5;
  std::vector<float> p2;
  unknown->progressCallback = [&](float p) { p2.push_back(p); };
  run(unknown, std::make_shared<DownloadFileHandler>(unknown), false);
  ASSERT_FALSE(p2.empty());
  EXPECT_EQ(p2.front(), 0.0f);
  // The MD5 becomes part of the temp file's name, so separators in it would place that file in
  // another folder.
  auto evil = record();
  evil->md5 = "../../../etc/x";
  EXPECT_THROW(DownloadFileHandler{evil}, std::invalid_argument);
  // The good MD5 is put back so that only the path, whose last part is "..", can cause the second
  // exception.
  evil->md5 = md5;
  evil->filePath = (dir.Path() / "..").string();
  EXPECT_THROW(DownloadFileHandler{evil}, std::invalid_argument);
}

TEST_F(HttpRequestToolTest, StreamingHashIsTheFileMd5WhateverTheChunkSizes) {
  // The worker hashes the temp file as it grows; each row feeds the body in chunks of many sizes.
  const std::string body = Random(3 << 20, 11);
  const std::string md5 = Md5(body);
  const std::vector<size_t> sizes = {1, 7, 4096, DownloadFileHandler::kBufferSize, 65537, 333333, 2, 1 << 19};
  // One case of the table. success also decides where feeding starts: a row meant to succeed
  // continues after its prefix, while the stale row sends the whole body behind it.
  struct Row {
    const char* name;
    std::string prefix;  // left in the temp file by an earlier run
    bool disposeAtLastChunk;
    bool success;
  };
  const Row rows[] = {
      {"fresh", "", false, true},
      {"resumed after 1000 bytes", body.substr(0, 1000), false, true},
      {"a stale prefix is hashed too", "stale", false, false},
      {"the worker stopped before the end: the moved file is read", body.substr(0, 5), true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string target = (dir.Path() / "h.bin").string();
    // An earlier row leaves a file with the right MD5 here, and the next handler would treat it as
    // already downloaded.
    fs::remove(target);
    auto d = std::make_shared<HttpDownloadData>();
    d->filePath = target;
    d->md5 = md5;
    // Opening truncates, so nothing of the previous row remains. An empty prefix still creates an
    // empty file.
    std::ofstream(DownloadPaths::TempPath(target, "-" + md5), std::ios::binary) << row.prefix;
    int success = 0, fail = 0;
    d->successCallback = [&] { ++success; };
    d->failCallback = [&] { ++fail; };
    auto handler = std::make_shared<DownloadFileHandler>(d);
    // For "resumed after 1000 bytes" feeding starts at 1000 and the file equals the body. For
    // "stale" it starts at 0 and the file becomes 5 bytes longer than the body.
    size_t at = row.success ? row.prefix.size() : 0;
    for (size_t i = 0; at < body.size(); ++i) {
      // The sizes repeat in a cycle, and the minimum cuts the last chunk to what is left of the
      // body.
      size_t n = std::min(sizes[i % sizes.size()], body.size() - at);
      // Set only before the last chunk, so Dispose is called from the handler's own progress
      // report. The reference capture keeps the callback stored in d from holding the handler
      // alive.
      if (row.disposeAtLastChunk && at + n == body.size()) d->progressCallback = [&](float) { handler->Dispose(); };
      ASSERT_TRUE(handler->Data(reinterpret_cast<const uint8_t*>(body.data() + at), n));
      at += n;
    }
    // Called directly because no request drives the handler here. The callbacks must have run by
    // the time it returns, as the counts are checked at once.
    handler->Complete();
    EXPECT_EQ(success, row.success ? 1 : 0);
    EXPECT_EQ(fail, row.success ? 0 : 1);
    EXPECT_EQ(ReadAll(target), row.success ? body : row.prefix + body);
  }
}

TEST_F(HttpRequestToolTest, EndingAStreamingDownloadEarlyJoinsItsWorker) {
  // A large stale prefix keeps the worker busy when the download is cut off.
  server.Put("half", Random(1 << 20, 5));
  const std::string md5 = Md5("whatever");
  std::string target = (dir.Path() / "w.bin").string();
  std::string temp = DownloadPaths::TempPath(target, "-" + md5);
  std::string prefix = Random(16 << 20, 3);
  for (bool throughRequest : {true, false}) {
    SCOPED_TRACE(throughRequest ? "the request is disposed mid-transfer" : "the handler is dropped undisposed");
    // The pass before has appended to this file, so it is rewritten to hold exactly the 16 MiB
    // prefix.
    std::ofstream(temp, std::ios::binary | std::ios::trunc) << prefix;
    // Must be read before the handler is built, since the constructor starts the worker.
    int before = ThreadCount();
    auto d = std::make_shared<HttpDownloadData>();
    d->filePath = target;
    d->md5 = md5;
    int calls = 0;
    d->successCallback = [&] { ++calls; };
    d->failCallback = [&] { ++calls; };
    auto handler = std::make_shared<DownloadFileHandler>(d);
    EXPECT_EQ(ThreadCount(), before + 1) << "one worker per open temp file";
    if (throughRequest) {
      auto req = WebRequest::Get(server.Url("/stall/half"));
      req->downloadHandler = handler;
      req->SendWebRequest();
      StepUntil([&] { return req->GetDownloadedBytes() == 1u << 19; });  // the half before the stall
      req->Dispose();
      EXPECT_EQ(d->fileStream, nullptr) << "the temp file is closed";
      // 16777216 bytes of prefix plus the 524288 received before the stall make 17301504.
      EXPECT_EQ(fs::file_size(temp), prefix.size() + (1 << 19)) << "the partial file stays";
    } else {
      // This pass uses no request, so the handler's destructor alone has to stop the worker.
      ASSERT_TRUE(handler->Data(reinterpret_cast<const uint8_t*>(prefix.data()), 1000));
    }
    handler.reset();
    // Read with no wait in between, so the worker has to be joined, not merely told to stop,
    // before reset() returns.
    EXPECT_EQ(ThreadCount(), before);
    // Two more frames give a callback that was queued by mistake the chance to show up.
    se.Steps(2);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(HttpRequestToolTest, DestroyMidDownloadAbortsClosesAndCallsNothingBack) {
  server.Put("slow", std::string(100000, 's'));
  std::string target = (dir.Path() / "slow.bin").string();
  int calls = 0;
  tool->StartCoroutine(tool->DownloadFile(server.Url("/stall/slow"), target, 0, "", [&] { ++calls; }, [&] { ++calls; },
                                          [&](float) { ++calls; }));
  // The test keeps its own pointer to this record, so its stream and request can still be looked
  // at once the component is gone.
  auto d = std::make_shared<HttpDownloadData>();
  d->url = server.Url("/stall/slow");
  d->filePath = (dir.Path() / "script.bin").string();
  tool->StartCoroutine(tool->HttpRequestDataDownloadFile(d));
  se.Step();
  ASSERT_NE(d->fileStream, nullptr);
  ASSERT_NE(d->request, nullptr);
  // Copied out before the destruction, because the list belongs to the component. Index 0 is the
  // tool's own record, as the script's one is not listed.
  auto listed = tool->m_HttpDownloadDataList.at(0);
  // After the next step tool points to a destroyed component and must not be used again.
  Object::Destroy(tool->GetGameObject());
  se.Step();
  EXPECT_EQ(d->fileStream, nullptr);
  EXPECT_EQ(d->request, nullptr);
  EXPECT_EQ(listed->fileStream, nullptr);
  EXPECT_EQ(HttpClient::Get().RunningCount(), 0u);
  se.Steps(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpRequestToolTest, BuildersSetMethodBodyAndContentType) {
  auto post = WebRequestUtil::CreatePostWithContentType(server.Url("/echo"), "{\"a\":\"中\"}", "application/json");
  EXPECT_EQ(post->GetMethod(), "POST");
  EXPECT_EQ(post->GetRequestHeader("Content-Type"), "application/json;charset=utf-8");
  EXPECT_TRUE(log.Contains("{\"a\":\"中\"}"));
  // The url "u" is never contacted, as these requests are only built and not sent.
  EXPECT_EQ(WebRequestUtil::CreateSimplePost("u", "")->GetRequestHeader("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(WebRequestUtil::CreatePost("u", "")->GetRequestHeader("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(WebRequestUtil::CreatePostFormData("u", "")->GetRequestHeader("Content-Type"),
            "application/x-www-form-urlencoded;charset=utf-8");
  auto get = WebRequestUtil::CreateGetFormData(server.Url("/echo"));
  EXPECT_EQ(get->GetMethod(), "GET");
  EXPECT_EQ(get->uploadHandler, nullptr);
  EXPECT_THROW(WebRequestUtil::CreateGetWithContentType("u", "text/plain\r\nX-Evil: 1"), std::invalid_argument);

  auto op = post->SendWebRequest();
  Task<void> done = WebRequestExtension::GetAwaiter(op);
  StepUntil([&] { return done.IsCompleted(); });
  // The echoed text has a blank line before the body, so the match proves that the JSON arrived as
  // the body, with its non-ASCII character unchanged.
  EXPECT_NE(post->downloadHandler->GetText().find("\n\n{\"a\":\"中\"}"), std::string::npos);
  EXPECT_TRUE(WebRequestExtension::GetAwaiter(op).IsCompleted()) << "an ended operation's awaiter is complete at once";
}

}  // namespace
