// The web view double: frame, page events on the main thread (a local HTTP page fetched for real),
// transitions, the back button and the should-close answer.
#include "platform/uikit/WebView.h"

#include <chrono>
#include <fstream>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/testing/ReservedPort.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace Platform {
namespace {

using testing::UiTest;

// Gives each test a fresh view and turns its page events into short strings in `events`, so that a
// test can compare order and content in one go. Error texts are left out and just the code is
// recorded, which keeps the tests independent of the wording.
class WebViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = GameObject::Create("Web")->AddComponent<WebView>();
    view->OnPageStarted.Add([this](WebView*, const std::string& url) { events.push_back("started " + url); });
    view->OnPageFinished.Add([this](WebView*, int status, const std::string& url) {
      events.push_back("finished " + std::to_string(status) + " " + url);
    });
    view->OnPageErrorReceived.Add([this](WebView*, int code, const std::string&) {
      events.push_back("error " + std::to_string(code));
    });
  }
  // Steps frames until `done` holds, waiting on the sockets between frames (deadline: 30 s).
  template <class F>
  void StepUntil(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      // A failed ASSERT leaves this helper alone, not the test that called it, so the test goes on
      // to its own checks.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "condition not reached";
      Step();
      // There may be no HTTP client yet, for instance before the first request, hence the null
      // test.
      if (HttpClient* c = HttpClient::Find()) c->Poll(20);
    }
  }
  WebView* view = nullptr;
  std::vector<std::string> events;
};

TEST_F(WebViewTest, TheFrameIsSetOrFollowsARectTransformInScreenPixelsFromTheTopLeft) {
  view->SetFrame({0, 0, 1080, 1920});
  EXPECT_EQ(view->GetFrame(), (Rect{0, 0, 1080, 1920}));
  RectTransform* canvas = MakeCanvas();
  RectTransform* slot = MakeRect("Slot", canvas, {200, 100}, {0, 400});
  Step();
  view->SetReferenceRectTransform(slot);
  EXPECT_EQ(view->GetReferenceRectTransform(), slot);
  // x: the canvas centre 540 minus half the width 100 gives 440.
  EXPECT_EQ(view->GetFrame(), (Rect{440, 510, 200, 100}));  // y: 1920 - (960 + 400 + 50)
  // Now the upper edge is at 960 + 0 + 50 = 1010, and 1920 - 1010 = 910; x moves by 100 to 540. No
  // Step is needed, as GetFrame reads the corners on each call.
  slot->SetAnchoredPosition({100, 0});
  EXPECT_EQ(view->GetFrame(), (Rect{540, 910, 200, 100})) << "the frame follows the rect";
  view->SetFrame({1, 2, 3, 4});
  EXPECT_EQ(view->GetReferenceRectTransform(), nullptr);
}

TEST_F(WebViewTest, PageEventsComeInLaterFramesAndANewLoadDropsTheOldPage) {
  Testing::ScratchDir dir;
  std::ofstream(dir.Path() / "page.html") << "<html></html>";
  const std::string file = "file://" + (dir.Path() / "page.html").string();
  struct Row {
    std::string url;
    std::string last;
  };
  // One row for each way a page can end without a network: blank page, readable file, missing
  // file, unknown scheme and empty address.
  const Row rows[] = {{"about:blank", "finished 200 about:blank"},
                      {file, "finished 200 " + file},
                      {"file://" + (dir.Path() / "none.html").string(), "error -14"},
                      {"gopher://x/", "error -10"},
                      {"", "error -12"}};
  for (const Row& r : rows) {
    events.clear();
    view->Load(r.url);
    EXPECT_TRUE(events.empty()) << "nothing inside the call";
    EXPECT_TRUE(view->IsLoading());
    Step();
    // Both events arrive in a single frame, because these pages finish or fail inside BeginPage
    // itself.
    ASSERT_EQ(events.size(), 2u) << r.url;
    EXPECT_EQ(events[0], "started " + r.url);
    EXPECT_EQ(events[1], r.last);
    EXPECT_FALSE(view->IsLoading());
  }
  events.clear();
  // The task posted for this address finds a newer generation and returns before raising anything,
  // so not even its started event shows up.
  view->Load("about:blank#one");
  view->Load("about:blank");
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"started about:blank", "finished 200 about:blank"}));
}

TEST_F(WebViewTest, AnHttpPageIsFetchedForRealAndFailuresBecomePageErrors) {
  Testing::HttpTestServer server;
  server.Put("index.html", "<html>hi</html>");
  const std::string page = server.Url("/files/index.html");
  view->Load(page);
  StepUntil([&] { return events.size() == 2; });
  EXPECT_EQ(events, (std::vector<std::string>{"started " + page, "finished 200 " + page}));
  EXPECT_EQ(server.Requests("/files/index.html"), 1);

  events.clear();
  const std::string missing = server.Url("/status/404");
  view->Load(missing);
  // Two events mean started plus an ending, whichever ending it is; the checks after it tell
  // which.
  StepUntil([&] { return events.size() == 2; });
  EXPECT_EQ(events[1], "finished 404 " + missing) << "an error status still finishes the page";

  events.clear();
  Testing::ReservedPort closed;  // refuses connects while the page loads
  view->Load("http://127.0.0.1:" + std::to_string(closed.Port()) + "/");
  StepUntil([&] { return events.size() == 2; });
  EXPECT_EQ(events[1], "error -6");
  // Addresses enter the history when the load starts, so the 404 page and the refused one count
  // too.
  EXPECT_EQ(view->History().size(), 3u);
}

TEST_F(WebViewTest, ShowAndHideFadeOnTheFrameClockAndCompleteAfterwards) {
  int done = 0;
  EXPECT_TRUE(view->Show(true, WebViewTransitionEdge::None, 0.4f, [&] { ++done; }));
  EXPECT_TRUE(view->IsShowing());
  EXPECT_FALSE(view->Show()) << "already showing";
  EXPECT_FLOAT_EQ(view->GetAlpha(), 0);
  // 0.1 s of a 0.4 s fade gives 0.1 / 0.4 = 0.25.
  Step(0.1);
  EXPECT_FLOAT_EQ(view->GetAlpha(), 0.25f);
  // Brings the elapsed time to the full 0.4 s; the completion runs in the same update that ends
  // the transition.
  Step(0.3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(view->IsAnimating());
  EXPECT_FLOAT_EQ(view->GetAlpha(), 1);
  // The duration has no effect here: with neither fade nor edge nothing is animated.
  EXPECT_TRUE(view->Hide(false, WebViewTransitionEdge::None, 0.4f, [&] { ++done; }));
  EXPECT_FALSE(view->IsShowing()) << "without fade or edge it hides at once";
  EXPECT_EQ(done, 1) << "the completion waits for the next frame";
  Step();
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(view->Hide());
}

TEST_F(WebViewTest, TheBackButtonGoesBackThenAsksWhetherTheViewMayClose) {
  // BeginPage compares with "about:blank" exactly, so an address with a fragment ends in error
  // -10. That does not matter here, since the address and the history are recorded regardless.
  view->Load("about:blank#1");
  view->Load("about:blank#2");
  Step();
  view->PressBackButton();
  Step();
  EXPECT_EQ(view->GetUrl(), "about:blank#2") << "the back button is off by default";
  view->SetBackButtonEnabled(true);
  // Moves the history index from 1 to 0, after which there is nothing left to go back to and the
  // next press asks the handlers.
  view->PressBackButton();
  Step();
  EXPECT_EQ(view->GetUrl(), "about:blank#1");
  EXPECT_FALSE(view->CanGoBack());

  std::vector<std::string> asked;
  view->AddShouldClose([&](WebView*) {
    asked.push_back("first");
    return true;
  });
  const int64_t second = view->AddShouldClose([&](WebView*) {
    asked.push_back("second");
    return false;
  });
  // The handle can tell later whether the view still exists, which the raw pointer cannot.
  Handle<WebView> handle(view);
  view->Show();
  view->PressBackButton();
  // Both handlers are asked although the first said yes; the answer of the last one counts.
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
  Step();
  EXPECT_TRUE(handle.IsAlive()) << "the last handler said no";
  view->RemoveShouldClose(second);
  EXPECT_TRUE(view->SimulateShouldClose());
  EXPECT_FALSE(view->IsShowing());
  Step();
  EXPECT_FALSE(handle.IsAlive()) << "a yes closes and destroys the view";
}

TEST(WebViewMessageTest, SplitsSchemePathAndDecodedArguments) {
  // Covers an escape in the path, an escaped '&' inside a value, a key without a value and a plus
  // sign as a space.
  WebViewMessage m = WebViewMessage::Parse("game://open%20shop?item=a%26b&count=2&flag&q=x+y");
  EXPECT_EQ(m.scheme, "game");
  EXPECT_EQ(m.path, "open shop");
  EXPECT_EQ(m.args.at("item"), "a&b");
  EXPECT_EQ(m.args.at("count"), "2");
  EXPECT_EQ(m.args.at("flag"), "");
  EXPECT_EQ(m.args.at("q"), "x y");
  // Without "://" the scheme stays empty and the whole text is the path.
  EXPECT_EQ(WebViewMessage::Parse("plain").path, "plain");
  EXPECT_EQ(WebViewMessage::Parse("a://b%2").path, "b%2") << "a broken escape stays as it is";
}

}  // namespace
}  // namespace Platform
