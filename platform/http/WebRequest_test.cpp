// The HTTP client against a local server: bodies in memory and in chunks, errors, schemes and
// redirects, headers, bodies sent, abort, stalls and broken transfers.
#include "platform/http/WebRequest.h"

#include <gtest/gtest.h>
#include <chrono>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/testing/ReservedPort.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"

namespace Platform {
namespace {

using Testing::HttpTestServer;
using Testing::SteppedEngine;

// Fills the string from a 32-bit linear generator whose product wraps by unsigned arithmetic, so
// the same n and seed give the same bytes on every run and a failure can be repeated. The top byte
// is taken because the low bits of such a generator repeat after short cycles. With seed 1 the
// first state is 1664525 + 1013904223 = 1015568748, and shifted right by 24 that gives 60, the
// character '<'.
std::string Bytes(size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  uint32_t x = seed;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Steps frames until `done` holds, waiting on the sockets between frames (deadline: 30 s).
  template <class F>
  void StepUntil(F done) {
    // The steady clock keeps a change of the system time from shortening or stretching the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      // ASSERT_LT returns from StepUntil only, which is why the function is void. After a missed
      // deadline the calling test runs on into its own expectations.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "condition not reached";
      se.Step(1.0 / 60);
      // Find may give null, in which case the frame is stepped without a socket wait.
      if (HttpClient* c = HttpClient::Find()) c->Poll(20);
    }
  }
  // Members are destroyed in reverse order, so the server is stopped and its thread joined before
  // the engine goes.
  SteppedEngine se;
  HttpTestServer server;
};

TEST_F(WebRequestTest, GetCompletesInAPumpWithBodyStatusAndHeaders) {
  server.Put("a.txt", "hello");
  auto req = WebRequest::Get(server.Url("/files/a.txt"));
  auto op = req->SendWebRequest();
  int events = 0;
  // Adding the callback after the send loses nothing, because completion waits for a later frame.
  // It captures locals by reference, so the test must reach completion before they go out of
  // scope.
  op->completed.Add([&](WebRequestAsyncOperation* o) {
    ++events;
    EXPECT_EQ(o, op.get());
    EXPECT_TRUE(req->IsDone());
  });
  EXPECT_FALSE(op->IsDone()) << "nothing completes inside the call that started it";
  StepUntil([&] { return op->IsDone(); });
  EXPECT_EQ(events, 1);
  EXPECT_EQ(req->GetResult(), WebRequestResult::Success);
  EXPECT_EQ(req->GetResponseCode(), 200);
  EXPECT_EQ(req->GetError(), "");
  EXPECT_EQ(req->downloadHandler->GetText(), "hello");
  // The name is asked for in capitals to show that the look-up ignores case; 5 is the length of
  // "hello".
  EXPECT_EQ(req->GetResponseHeader("CONTENT-LENGTH"), "5");
  EXPECT_EQ(req->GetDownloadProgress(), 1.0f);
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_TRUE(op->AsTask().IsCompleted());
  // A request object is good for one send. The count below confirms that the refused second send
  // did not reach the server.
  EXPECT_THROW(req->SendWebRequest(), std::logic_error);
  EXPECT_EQ(server.Requests("/files/a.txt"), 1);
}

// Records what a streaming handler is given.
class Recorder : public DownloadHandlerScript {
 public:
  // A negative stopAfter accepts every chunk. With stopAfter 2 the first chunk returns 1 < 2,
  // true, and the second returns 2 < 2, false, so the second is still recorded but ends the
  // transfer.
  explicit Recorder(size_t size, int stopAfter = -1) : DownloadHandlerScript(size), m_stopAfter(stopAfter) {}
  std::string body;
  std::vector<int32_t> chunks;
  int32_t announced = -2;
  int64_t statusAtFirstChunk = -1;
  int completes = 0;
  // A plain pointer, because the request holds this handler through a shared_ptr and one pointing
  // back would keep both alive. The request must outlive its use here.
  WebRequest* request = nullptr;

 protected:
  void ReceiveContentLength(int32_t n) override {
    EXPECT_TRUE(chunks.empty()) << "the length comes before the first chunk";
    announced = n;
  }
  bool ReceiveData(const uint8_t* data, int32_t n) override {
    // Must run before push_back, since an empty list is what marks the first chunk. It shows that
    // the response code is already readable while the body is still arriving.
    if (chunks.empty() && request) statusAtFirstChunk = request->GetResponseCode();
    EXPECT_EQ(data, Buffer().data()) << "chunks arrive through the handler's own buffer";
    chunks.push_back(n);
    body.append(reinterpret_cast<const char*>(data), n);
    return m_stopAfter < 0 || static_cast<int>(chunks.size()) < m_stopAfter;
  }
  void CompleteContent() override { ++completes; }

 private:
  int m_stopAfter;
};

TEST_F(WebRequestTest, StreamingHandlerGetsStatusThenBoundedNonEmptyChunksThenCompletion) {
  // 9 << 20 is 9437184 bytes, which takes at least 144 chunks of 65536.
  const std::string content = Bytes(9 << 20);  // larger than the delivery cap: the transfer pauses
  server.Put("big", content);
  auto req = WebRequest::Get(server.Url("/files/big"));
  auto rec = std::make_shared<Recorder>(65536);
  rec->request = req.get();
  req->downloadHandler = rec;
  auto op = req->SendWebRequest();
  float lastProgress = 0;
  bool monotonic = true;
  // The condition doubles as a probe: StepUntil evaluates it before each frame and once more at
  // the end, so progress is sampled throughout the transfer. One step backwards or one value above
  // 1 leaves monotonic false for good.
  StepUntil([&] {
    float p = op->Progress();
    monotonic &= p >= lastProgress && p <= 1.0f;
    lastProgress = p;
    return op->IsDone();
  });
  EXPECT_TRUE(monotonic);
  EXPECT_EQ(req->GetResult(), WebRequestResult::Success);
  EXPECT_EQ(rec->announced, static_cast<int32_t>(content.size()));
  EXPECT_EQ(rec->statusAtFirstChunk, 200);
  EXPECT_EQ(rec->completes, 1);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both nine-megabyte strings.
  EXPECT_TRUE(rec->body == content);
  for (int32_t n : rec->chunks) {
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 65536);
  }
  EXPECT_EQ(req->GetDownloadedBytes(), content.size());
}

TEST_F(WebRequestTest, FailuresByKind) {
  server.Put("x", "xyz");
  Testing::ReservedPort closed;  // refuses connects for the whole test
  // The code column tells how far each request got. It is 0 where no HTTP response arrived, 302
  // where the redirect was received but its file target refused, and 200 for the broken transfer,
  // whose headers came before the connection dropped.
  struct Case {
    std::string url;
    WebRequestResult result;
    int64_t code;
    std::string errorPart;
  } cases[] = {
      {server.Url("/status/404"), WebRequestResult::ProtocolError, 404, "404"},
      {server.Url("/status/503"), WebRequestResult::ProtocolError, 503, "503"},
      {"http://127.0.0.1:" + std::to_string(closed.Port()) + "/", WebRequestResult::ConnectionError, 0, ""},
      {"ftp://127.0.0.1/x", WebRequestResult::ConnectionError, 0, ""},
      {"file:///etc/hostname", WebRequestResult::ConnectionError, 0, ""},
      {server.Url("/redirect?to=file:///etc/hostname"), WebRequestResult::ConnectionError, 302, ""},
      {server.Url("/broken/x"), WebRequestResult::ConnectionError, 200, ""},
  };
  for (const Case& c : cases) {
    auto req = WebRequest::Get(c.url);
    auto op = req->SendWebRequest();
    StepUntil([&] { return op->IsDone(); });
    EXPECT_EQ(req->GetResult(), c.result) << c.url << ": " << req->GetError();
    EXPECT_EQ(req->GetResponseCode(), c.code) << c.url;
    EXPECT_NE(req->GetError(), "") << c.url;
    EXPECT_NE(req->GetError().find(c.errorPart), std::string::npos) << req->GetError();
    // Progress has to stay within 0 to 1 even for requests that failed before any length was
    // known.
    float progress = req->GetDownloadProgress();
    EXPECT_TRUE(progress >= 0 && progress <= 1) << progress;
  }
  // An in-memory handler keeps an error body; a streaming one is given none and no completion.
  auto kept = WebRequest::Get(server.Url("/status/404"));
  auto op = kept->SendWebRequest();
  auto streamed = WebRequest::Get(server.Url("/status/404"));
  auto rec = std::make_shared<Recorder>(1024);
  streamed->downloadHandler = rec;
  auto op2 = streamed->SendWebRequest();
  StepUntil([&] { return op->IsDone() && op2->IsDone(); });
  EXPECT_EQ(kept->downloadHandler->GetText(), "status 404");
  EXPECT_TRUE(rec->chunks.empty());
  EXPECT_EQ(rec->completes, 0);
  EXPECT_EQ(streamed->GetResult(), WebRequestResult::ProtocolError);
}

TEST_F(WebRequestTest, RedirectsAreFollowedWithinHttpAndTheirLimit) {
  server.Put("r", "landed");
  // The target goes into the query unescaped, which works because it holds no '&' or '#' that
  // would cut the value short.
  auto req = WebRequest::Get(server.Url("/redirect?to=" + server.Url("/files/r")));
  auto op = req->SendWebRequest();
  auto limited = WebRequest::Get(server.Url("/redirect?to=" + server.Url("/files/r")));
  // With a limit of 0 the 302 itself becomes the final response and counts as success, unlike a
  // redirect to a refused scheme, which keeps the 302 but ends as ConnectionError.
  limited->redirectLimit = 0;
  auto op2 = limited->SendWebRequest();
  StepUntil([&] { return op->IsDone() && op2->IsDone(); });
  EXPECT_EQ(req->GetResult(), WebRequestResult::Success);
  EXPECT_EQ(req->downloadHandler->GetText(), "landed");
  EXPECT_EQ(limited->GetResult(), WebRequestResult::Success);
  EXPECT_EQ(limited->GetResponseCode(), 302);
}

TEST_F(WebRequestTest, HeadersAndBodiesAreSentAsGivenAndLineBreaksAreRefused) {
  auto req = std::make_shared<WebRequest>(server.Url("/echo"), "POST");
  // The zero byte inside the body shows that it is sent by its length and not as a C string, which
  // would end after "{}".
  req->uploadHandler = std::make_shared<UploadHandlerRaw>(std::vector<uint8_t>{'{', '}', 0, 1});
  req->uploadHandler->contentType = "application/json;charset=utf-8";
  req->downloadHandler = std::make_shared<DownloadHandlerBuffer>();
  req->SetRequestHeader("X-Token", "abc");
  req->SetRequestHeader("x-token", "def");  // same name: replaced
  EXPECT_EQ(req->GetRequestHeader("X-TOKEN"), "def");
  for (const char* bad : {"a\r\nInjected: 1", "a\nb", "a\rb"}) {
    EXPECT_THROW(req->SetRequestHeader("X-Bad", bad), std::invalid_argument) << bad;
  }
  EXPECT_THROW(req->SetRequestHeader("Bad Name", "v"), std::invalid_argument);
  EXPECT_THROW(req->SetRequestHeader("Bad:Name", "v"), std::invalid_argument);
  // The explicit length 6 keeps the trailing zero in the name. Built from the literal alone, the
  // string would stop at "X-Nul" and the check would test an ordinary name.
  EXPECT_THROW(req->SetRequestHeader(std::string("X-Nul\0", 6), "v"), std::invalid_argument);
  EXPECT_THROW(WebRequest("http://x/", "GET /evil"), std::invalid_argument);
  auto op = req->SendWebRequest();
  // Headers are fixed once the request is sent, so a late one is refused with logic_error, where a
  // malformed one gives invalid_argument.
  EXPECT_THROW(req->SetRequestHeader("X-Late", "v"), std::logic_error);
  StepUntil([&] { return op->IsDone(); });
  std::string echo = req->downloadHandler->GetText();
  EXPECT_TRUE(echo.starts_with("POST\n")) << echo;
  EXPECT_NE(echo.find("x-token: def\n"), std::string::npos) << echo;
  // Searched in lower case because the echo lowers header names; a smuggled line would show up as
  // a header of its own.
  EXPECT_EQ(echo.find("injected"), std::string::npos);
  EXPECT_NE(echo.find("content-type: application/json;charset=utf-8\n"), std::string::npos) << echo;
  // The six characters are the end of the last header line, the blank separator and the four body
  // bytes.
  EXPECT_TRUE(echo.ends_with(std::string("\n\n{}\0\1", 6))) << echo;
}

TEST_F(WebRequestTest, AbortAndDisposeEndTheTransferAndStillComplete) {
  server.Put("s", Bytes(4096));
  auto req = WebRequest::Get(server.Url("/stall/s"));
  auto rec = std::make_shared<Recorder>(1024);
  req->downloadHandler = rec;
  auto op = req->SendWebRequest();
  // Waiting for a chunk makes sure that the abort hits a transfer in progress: the server has sent
  // 2048 of the 4096 bytes and then holds back.
  StepUntil([&] { return !rec->chunks.empty(); });
  req->Abort();
  // The request is done as soon as Abort returns, while its operation completes only in a later
  // frame, so code that waits on the operation still gets its completion.
  EXPECT_TRUE(req->IsDone());
  EXPECT_EQ(req->GetError(), "Request aborted");
  EXPECT_FALSE(op->IsDone()) << "the completion fires in the next pump";
  StepUntil([&] { return op->IsDone(); });
  EXPECT_EQ(req->GetResult(), WebRequestResult::ConnectionError);
  EXPECT_EQ(rec->completes, 0);
  EXPECT_EQ(HttpClient::Get().RunningCount(), 0u);

  // A handler that refuses a chunk stops the transfer.
  server.Put("m", Bytes(200000));
  auto stopped = WebRequest::Get(server.Url("/files/m"));
  auto refuser = std::make_shared<Recorder>(1000, 2);
  stopped->downloadHandler = refuser;
  auto op2 = stopped->SendWebRequest();
  StepUntil([&] { return op2->IsDone(); });
  EXPECT_EQ(stopped->GetResult(), WebRequestResult::DataProcessingError);
  // Exactly two, although 200000 bytes in chunks of at most 1000 would need 200 or more: nothing
  // is delivered after the refusal.
  EXPECT_EQ(refuser->chunks.size(), 2u);
  EXPECT_EQ(refuser->completes, 0);
}

TEST_F(WebRequestTest, AStalledServerFailsByTheLowSpeedTimeout) {
  server.Put("s", Bytes(1000));
  auto req = WebRequest::Get(server.Url("/stall/s"));
  // The limit has to expire well before StepUntil's own deadline, or the test would fail there
  // instead.
  req->lowSpeedTimeout = 1;
  auto op = req->SendWebRequest();
  StepUntil([&] { return op->IsDone(); });
  EXPECT_EQ(req->GetResult(), WebRequestResult::ConnectionError);
  // The text "low" is also found inside "slow", which is how the quoted message matches.
  EXPECT_NE(req->GetError().find("low"), std::string::npos) << req->GetError();  // "Operation too slow..."
}

TEST_F(WebRequestTest, WaitForBlocksUntilTheCompletionHasFired) {
  server.Put("w", "waited");
  auto req = WebRequest::Get(server.Url("/files/w"));
  auto op = req->SendWebRequest();
  bool fired = false;
  op->completed.Add([&](WebRequestAsyncOperation*) { fired = true; });
  // No frame is stepped in this test, so WaitFor alone has to drive the transfer and fire the
  // callback before it returns.
  HttpClient::Get().WaitFor(req);
  EXPECT_TRUE(fired);
  EXPECT_EQ(req->downloadHandler->GetText(), "waited");
}

// Does without the fixture so that the engine can be destroyed in an inner scope while the server,
// the request and the flag live on to be inspected.
TEST(WebRequestEngineTest, AnEngineEndingMidRequestAbortsItWithoutCallbacks) {
  HttpTestServer server;
  server.Put("s", Bytes(1000));
  std::shared_ptr<WebRequest> req;
  bool fired = false;
  {
    SteppedEngine se;
    req = WebRequest::Get(server.Url("/stall/s"));
    req->SendWebRequest()->completed.Add([&](WebRequestAsyncOperation*) { fired = true; });
    se.Step();
  }
  EXPECT_FALSE(fired);
  EXPECT_EQ(req->GetResult(), WebRequestResult::ConnectionError);
  EXPECT_EQ(req->GetError(), "Request aborted");
}

}  // namespace
}  // namespace Platform
