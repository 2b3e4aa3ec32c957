// The HTTP tool and the streaming download handler against a local server: fresh and present files,
// MD5 mismatches and what they leave, retries with exact request counts, stale temp files, resume,
// batch progress, destruction mid-download, and the checks on arguments and paths.
#include "assets/HttpRequestTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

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

std::string Md5(const std::string& s) { return Digest::Md5Hex(s.data(), s.size()); }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class HttpRequestToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool = GameObject::Create("Http")->AddComponent<HttpRequestTool>();
    server.Put("a.bin", content);
  }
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
  const std::string content = std::string(300000, 'q') + "end";
};

TEST_F(HttpRequestToolTest, FreshPresentAndMismatchedDownloads) {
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
  EXPECT_EQ(server.Requests("/files/a.bin"), 5);
}

TEST_F(HttpRequestToolTest, RetriesAreCountedByAttempt) {
  std::string target = (dir.Path() / "x.bin").string();
  Outcome o = Download("/status/404", target, Md5(content));
  EXPECT_EQ(o.fail, 1);
  EXPECT_EQ(server.Requests("/status/404"), 3);
  EXPECT_EQ(log.Count(LogLevel::Info, "HttpRequestDataDownloadFile NetworkError " + target), 3);
  EXPECT_TRUE(fs::exists(target + ".tmp")) << "a failed transfer leaves its temp file";

  // A record the scripts pass with retryCount 0 is tried four times.
  auto d = std::make_shared<HttpDownloadData>();
  d->url = server.Url("/status/500");
  d->filePath = target;
  int fails = 0;
  d->failCallback = [&] { ++fails; };
  RoutineHandle h = tool->StartCoroutine(tool->HttpRequestDataDownloadFile(d));
  StepUntil([&] { return !h.IsRunning(); });
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(server.Requests("/status/500"), 4);
  EXPECT_TRUE(tool->m_HttpDownloadDataList.size() == 1) << "a script's record is not listed";

  // GETs: three attempts, one fail callback; a success hands over the body's handler.
  int getFails = 0;
  std::string body;
  RoutineHandle g1 = tool->StartCoroutine(tool->HttpGet(server.Url("/status/503"), nullptr, [&] { ++getFails; }));
  RoutineHandle g2 = tool->StartCoroutine(tool->HttpGet(
      server.Url("/files/a.bin"), [&](std::shared_ptr<DownloadHandler> h) { body = h->GetText(); }, nullptr));
  StepUntil([&] { return !g1.IsRunning() && !g2.IsRunning(); });
  EXPECT_EQ(getFails, 1);
  EXPECT_EQ(server.Requests("/status/503"), 3);
  EXPECT_EQ(body, content);
  EXPECT_EQ(tool->m_HttpRequestDataList.size(), 2u);
  EXPECT_EQ(tool->m_HttpRequestDataList[1]->request, nullptr);
}

TEST_F(HttpRequestToolTest, AStaleTempFileIsAppendedToAndTheNextDownloadStartsClean) {
  std::string target = (dir.Path() / "s.bin").string();
  std::ofstream(target + ".tmp", std::ios::binary) << "stale";
  Outcome first = Download("/files/a.bin", target, Md5(content));
  EXPECT_EQ(first.fail, 1);
  EXPECT_EQ(ReadAll(target), "stale" + content);
  Outcome second = Download("/files/a.bin", target, Md5(content));
  EXPECT_EQ(second.success, 1);
  EXPECT_EQ(ReadAll(target), content);
}

TEST_F(HttpRequestToolTest, BatchProgressAndEnd) {
  for (int i = 0; i < 4; ++i) server.Put("f" + std::to_string(i), "file " + std::to_string(i));
  std::vector<std::string> urls, paths, md5s;
  for (int i = 0; i < 4; ++i) {
    urls.push_back(server.Url(i == 1 ? "/status/404" : "/files/f" + std::to_string(i)));
    paths.push_back((dir.Path() / ("f" + std::to_string(i))).string());
    md5s.push_back(Md5("file " + std::to_string(i)));
  }
  std::vector<float> progress;
  int success = 0, fail = 0;
  RoutineHandle h = tool->StartCoroutine(tool->DownloadFiles(urls, paths, {0, 0, 0, 0}, md5s, [&] { ++success; },
                                                             [&] { ++fail; }, [&](float p) { progress.push_back(p); }));
  StepUntil([&] { return !h.IsRunning(); });
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(success, 0);
  EXPECT_TRUE(log.Contains("DownloadFiles downloadedCount:3 4"));
  EXPECT_TRUE(log.Contains("DownloadFiles Fail:"));

  RoutineHandle empty = tool->StartCoroutine(tool->DownloadFiles({}, {}, {}, {}, [&] { ++success; }, nullptr, nullptr));
  StepUntil([&] { return !empty.IsRunning(); });
  EXPECT_EQ(success, 1);
  EXPECT_TRUE(log.Contains("DownloadFiles downloadedCount:0 0"));
  EXPECT_THROW(tool->DownloadFiles({"a", "b"}, {"a"}, {0, 0}, {"", ""}, nullptr, nullptr, nullptr), std::invalid_argument);
}

TEST_F(HttpRequestToolTest, StreamingHandlerWritesChunksChecksAndResumes) {
  std::string target = (dir.Path() / "res/a/b.bundle").string();
  fs::create_directories(dir.Path() / "res/a");
  std::string md5 = Md5(content);
  auto run = [&](std::shared_ptr<HttpDownloadData> d, std::shared_ptr<DownloadFileHandler> handler, bool resume) {
    auto req = WebRequest::Get(server.Url("/files/a.bin"));
    req->downloadHandler = handler;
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
  auto handler = std::make_shared<DownloadFileHandler>(d);
  EXPECT_FALSE(handler->HasExistFile);
  EXPECT_EQ(d->tempFilePath, (dir.Path() / ("res/a/b-" + md5 + ".bundle.tmp")).string());
  EXPECT_EQ(d->fileStream->Length(), 1000);
  run(d, handler, true);
  EXPECT_EQ(server.LastRange("/files/a.bin"), "bytes=1000-");
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(ReadAll(target), content);
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_GT(progress.front(), 1000.0f / content.size());
  EXPECT_EQ(d->fileStream, nullptr);
  EXPECT_TRUE(log.Contains("DownloadFileHandler CompleteContent " + target));

  // Present with the expected MD5: no temp file, and a request through it stops at its first chunk.
  auto again = record();
  auto present = std::make_shared<DownloadFileHandler>(again);
  EXPECT_TRUE(present->HasExistFile);
  EXPECT_EQ(again->fileStream, nullptr);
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
  auto evil = record();
  evil->md5 = "../../../etc/x";
  EXPECT_THROW(DownloadFileHandler{evil}, std::invalid_argument);
  evil->md5 = md5;
  evil->filePath = (dir.Path() / "..").string();
  EXPECT_THROW(DownloadFileHandler{evil}, std::invalid_argument);
}

TEST_F(HttpRequestToolTest, DestroyMidDownloadAbortsClosesAndCallsNothingBack) {
  server.Put("slow", std::string(100000, 's'));
  std::string target = (dir.Path() / "slow.bin").string();
  int calls = 0;
  tool->StartCoroutine(tool->DownloadFile(server.Url("/stall/slow"), target, 0, "", [&] { ++calls; }, [&] { ++calls; },
                                          [&](float) { ++calls; }));
  auto d = std::make_shared<HttpDownloadData>();
  d->url = server.Url("/stall/slow");
  d->filePath = (dir.Path() / "script.bin").string();
  tool->StartCoroutine(tool->HttpRequestDataDownloadFile(d));
  se.Step();
  ASSERT_NE(d->fileStream, nullptr);
  ASSERT_NE(d->request, nullptr);
  auto listed = tool->m_HttpDownloadDataList.at(0);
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
  EXPECT_NE(post->downloadHandler->GetText().find("\n\n{\"a\":\"中\"}"), std::string::npos);
  EXPECT_TRUE(WebRequestExtension::GetAwaiter(op).IsCompleted()) << "an ended operation's awaiter is complete at once";
}

}  // namespace
