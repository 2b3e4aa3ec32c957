// The web page presenter: the view it makes, and the order of its log lines and callbacks for load,
// finish, error and close.
#include "ui/WebPagePresenter.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Info log lines and both presenter callbacks go into one journal, so a test can check the order
// between them as well as their text. A presenter made by OpenURL has no callbacks set and adds
// log lines only.
class WebPagePresenterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    m_logToken = Log::AddMessageHandler([this](LogLevel level, const std::string& message, const std::string&) {
      if (level == LogLevel::Info) journal.push_back("log " + message);
    });
    presenter = std::make_shared<WebPagePresenter>();
    presenter->pageFinishedCallBack = [this](const std::string& url) { journal.push_back("finished " + url); };
    presenter->closeCallBack = [this] { journal.push_back("closed"); };
  }
  void TearDown() override {
    // The handler captures this fixture, so it is removed before the fixture goes away.
    Log::RemoveMessageHandler(m_logToken);
    UiTest::TearDown();
  }
  template <class F>
  void StepUntil(F done) {
    // Polling lets the HTTP client advance between frames. On a timeout ASSERT_LT returns from
    // this helper only, and the caller goes on to its own checks.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "condition not reached";
      Step();
      if (HttpClient* c = HttpClient::Find()) c->Poll(20);
    }
  }
  std::shared_ptr<WebPagePresenter> presenter;
  std::vector<std::string> journal;
  int64_t m_logToken = 0;
};

TEST_F(WebPagePresenterTest, OpenUrlCoversTheScreenAndLivesThroughItsViewAlone) {
  std::weak_ptr<WebPagePresenter> alive;
  {
    // The control case: with no view to hold it, a presenter ends with its last shared pointer.
    auto p = std::make_shared<WebPagePresenter>();
    alive = p;
  }
  EXPECT_TRUE(alive.expired());
  WebPagePresenter::OpenURL("about:blank", nullptr);
  GameObject* go = GameObject::Find("WebPagePresenterView");
  ASSERT_NE(go, nullptr);
  WebView* view = go->GetComponent<WebView>();
  EXPECT_EQ(view->GetFrame(), (Rect{0, 0, 1080, 1920}));
  EXPECT_TRUE(view->IsShowing());
  EXPECT_TRUE(view->GetBackButtonEnabled());
  EXPECT_TRUE(view->GetAllowFileAccessFromFileURLs());
  EXPECT_FALSE(view->GetHorizontalScrollBarEnabled());
  EXPECT_FALSE(view->GetVerticalScrollBarEnabled());
  EXPECT_EQ(view->GetBackgroundColor(), Color::White());
  Step();
  // No "finished" line stands between the two, as this presenter has no pageFinishedCallBack.
  EXPECT_EQ(journal, (std::vector<std::string>{"log 网页开始加载: about:blank", "log 网页加载成功"}));
  // Only the back button leaves the page; no script callback fires.
  Handle<GameObject> handle(go);
  view->PressBackButton();
  Step();
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(journal.back(), "log 网页关闭");
}

TEST_F(WebPagePresenterTest, APageInARectReportsItsFinishEvenWithAnErrorStatus) {
  Testing::HttpTestServer server;
  RectTransform* slot = MakeRect("Slot", MakeCanvas(), {600, 800});
  Step();
  const std::string page = server.Url("/status/500");
  presenter->LoadWeb(page, slot);
  WebView* view = presenter->webView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetReferenceRectTransform(), slot);
  // The 600 x 800 slot is centred on the 1080 x 1920 screen: (1080 - 600) / 2 = 240 and (1920 -
  // 800) / 2 = 560.
  EXPECT_EQ(view->GetFrame(), (Rect{240, 560, 600, 800}));
  // Three entries make a complete load here: the start, the callback and the closing log line. The
  // 500 status changes none of them.
  StepUntil([&] { return journal.size() == 3; });
  EXPECT_EQ(journal, (std::vector<std::string>{"log 网页开始加载: " + page, "finished " + page, "log 网页加载成功"}));
  // Only the path of the message is logged, without the scheme and the query.
  view->SimulateMessage("game://shop/open?id=3");
  EXPECT_EQ(journal.back(), "log 接收到信息：shop/open");
}

TEST_F(WebPagePresenterTest, ErrorMinusTwoClosesTheViewWithoutTheCloseCallback) {
  presenter->LoadWeb("about:blank", nullptr);
  WebView* view = presenter->webView();
  Handle<GameObject> go(view->GetGameObject());
  Step();
  journal.clear();
  // The same view gets both errors in turn, so the code alone decides whether it stays open.
  view->SimulatePageError(-6, "net::ERR_CONNECTION_REFUSED");
  EXPECT_EQ(presenter->webView(), view) << "other errors leave the view open";
  view->SimulatePageError(-2, "net::ERR_NAME_NOT_RESOLVED");
  EXPECT_EQ(presenter->webView(), nullptr);
  // The raw pointer can still be read here, because the destroyed object does not go until the
  // next Step.
  EXPECT_FALSE(view->IsShowing());
  // The journal holds no "closed" entry: this path goes through HideAndDestroy, which leaves
  // closeCallBack alone.
  EXPECT_EQ(journal, (std::vector<std::string>{"log 网页加载出错：net::ERR_CONNECTION_REFUSED",
                                               "log 网页加载出错：net::ERR_NAME_NOT_RESOLVED"}));
  Step();
  EXPECT_FALSE(go.IsAlive());
  presenter->Close();  // nothing left to close
  EXPECT_TRUE(presenter->closeCallBack != nullptr) << "not called, still set";
}

TEST_F(WebPagePresenterTest, TheUsersCloseCallsTheCallbackOnceThenItIsCleared) {
  presenter->LoadWeb("about:blank", nullptr);
  WebView* view = presenter->webView();
  Handle<WebView> handle(view);
  Step();
  journal.clear();
  view->PressBackButton();
  // The log line comes first, since the handler runs the callback as its last action. No Step is
  // needed: the close is handled inside PressBackButton.
  EXPECT_EQ(journal, (std::vector<std::string>{"log 网页关闭", "closed"}));
  EXPECT_EQ(presenter->closeCallBack, nullptr);
  EXPECT_EQ(presenter->webView(), nullptr);
  EXPECT_EQ(view->CacheCleanCount(), 1);
  EXPECT_FALSE(view->IsShowing());
  // Unsubscribing happens during the close itself, so the counts are zero while the view object
  // still exists.
  EXPECT_EQ(view->ShouldCloseCount(), 0u) << "the handlers are unsubscribed";
  EXPECT_EQ(view->OnPageFinished.Count(), 0u);
  Step();
  EXPECT_FALSE(handle.IsAlive());

  // A second page calls no close callback unless one is set again.
  presenter->LoadWeb("about:blank", nullptr);
  Step();
  journal.clear();
  // The same presenter is reused; its callback was used up by the first close, so only the log
  // line is left.
  presenter->webView()->PressBackButton();
  EXPECT_EQ(journal, (std::vector<std::string>{"log 网页关闭"}));
}

TEST_F(WebPagePresenterTest, CloseHidesAndDestroysOnlyTheCurrentView) {
  presenter->Close();  // no view: nothing
  presenter->LoadWeb("about:blank", nullptr);
  WebView* view = presenter->webView();
  Handle<GameObject> go(view->GetGameObject());
  presenter->Close();
  EXPECT_FALSE(view->IsShowing());
  // Cleaning the cache belongs to the user's close alone, which is how the two ways out can be
  // told apart here.
  EXPECT_EQ(view->CacheCleanCount(), 0) << "Close keeps the cache";
  EXPECT_EQ(presenter->webView(), nullptr);
  Step();
  EXPECT_FALSE(go.IsAlive());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "closed"), 0);
}

TEST_F(WebPagePresenterTest, EventsOfAnEarlierViewActOnThatView) {
  presenter->LoadWeb("about:blank#first", nullptr);
  WebView* first = presenter->webView();
  presenter->LoadWeb("about:blank#second", nullptr);
  WebView* second = presenter->webView();
  Step();
  // The presenter's current view is already the second one, so the handler has to act on the view
  // passed to it and not on _webView.
  first->SimulatePageError(-2, "gone");
  EXPECT_FALSE(first->IsShowing());
  EXPECT_TRUE(second->IsShowing());
  EXPECT_EQ(presenter->webView(), second) << "the current view stays";
  Handle<WebView> secondHandle(second);
  Step();
  // The user closes the second; then an event of it does nothing more.
  second->PressBackButton();
  EXPECT_EQ(presenter->webView(), nullptr);
  Step();
  EXPECT_FALSE(secondHandle.IsAlive());
}

}  // namespace
