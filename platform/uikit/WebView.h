#pragma once
// The web-view package's component: a native web page shown over the game, as a double. Main thread
// only; every page event is raised on the main thread, never inside the call that caused it.
//
// Frame: a rectangle in screen pixels with its origin at the top left (as the platform's views place
// themselves), or a reference rect transform whose screen rectangle the frame follows.
//
// Loading: Load records the address; in the next frame the view raises page-started and starts the
// page: "about:blank" finishes at once (status 200); a file:// address finishes with 200 when the file
// can be read and fails with error -14 otherwise; an http(s) address is fetched with a real request
// through the engine's HTTP client: any response finishes with its status code (an error status
// included, as a web view shows error pages), a failed connection raises a page error (-2 when the host
// cannot be resolved, -6 when the connection is refused, -8 on a timeout, -1 otherwise); other schemes
// fail with -10 and an empty address with -12. A new Load (or destroying the view) drops the page still
// loading: its events are not raised.
//
// Show and Hide with a fade and/or a transition edge animate over `duration` seconds on the frame clock
// (alpha 0 to 1 for a fade); without either they take effect at once. The completion handler runs when
// the transition is over, at the earliest in the next frame.
//
// Back button (PressBackButton, as the device's back key reaches the view): when enabled, it goes back
// in the history when it can; otherwise the view asks its should-close handlers, and when the answer is
// yes (the last handler's answer; yes without handlers) it hides and destroys itself.
//
// Test hooks (Simulate...) raise the page events at once, as the platform's web view would.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

class RectTransform;
class WebRequest;

enum class WebViewTransitionEdge { None = 0, Top = 1, Left = 2, Bottom = 3, Right = 4 };

// A message a page sends to the application by navigating to "scheme://path?key=value&...".
struct WebViewMessage {
  std::string rawMessage;
  std::string scheme;
  std::string path;
  std::map<std::string, std::string> args;
  // Splits a message address; percent escapes in the path and the arguments are decoded.
  static WebViewMessage Parse(const std::string& raw);
};

class WebView : public Behaviour {
 public:
  // (view, url), (view, status code, url), (view, message), (view, error code, error message).
  Event<WebView*, const std::string&> OnPageStarted;
  Event<WebView*, int, const std::string&> OnPageFinished;
  Event<WebView*, const WebViewMessage&> OnMessageReceived;
  Event<WebView*, int, const std::string&> OnPageErrorReceived;
  // Should-close handlers answer whether the view may close; returns a token for RemoveShouldClose.
  int64_t AddShouldClose(std::function<bool(WebView*)> handler);
  void RemoveShouldClose(int64_t token);
  size_t ShouldCloseCount() const { return m_shouldClose.size(); }

  Rect GetFrame() const;
  void SetFrame(Rect frame);
  RectTransform* GetReferenceRectTransform() const;
  void SetReferenceRectTransform(RectTransform* rect);

  void Load(const std::string& url, bool skipEncoding = false, const std::string& readAccessURL = "");
  // The address of the page shown (or loading) now; "" before the first Load.
  const std::string& GetUrl() const { return m_url; }
  bool IsLoading() const { return m_loading; }
  bool CanGoBack() const { return m_historyIndex > 0; }
  void GoBack();
  const std::vector<std::string>& History() const { return m_history; }

  // False when the view already is (or is becoming) shown, respectively hidden.
  bool Show(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None, float duration = 0.4f,
            std::function<void()> completionHandler = {});
  bool Hide(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None, float duration = 0.4f,
            std::function<void()> completionHandler = {});
  bool IsShowing() const { return m_visible; }
  bool IsAnimating() const { return m_transition.active; }
  // 1 when shown, 0 when hidden, between during a fade.
  float GetAlpha() const;

  void SetBackButtonEnabled(bool enabled) { m_backButton = enabled; }
  bool GetBackButtonEnabled() const { return m_backButton; }
  void SetAllowFileAccessFromFileURLs(bool allow) { m_fileAccess = allow; }
  bool GetAllowFileAccessFromFileURLs() const { return m_fileAccess; }
  void SetHorizontalScrollBarEnabled(bool enabled) { m_horizontalScrollBar = enabled; }
  bool GetHorizontalScrollBarEnabled() const { return m_horizontalScrollBar; }
  void SetVerticalScrollBarEnabled(bool enabled) { m_verticalScrollBar = enabled; }
  bool GetVerticalScrollBarEnabled() const { return m_verticalScrollBar; }
  void SetBackgroundColor(Color c) { m_background = c; }
  Color GetBackgroundColor() const { return m_background; }
  void CleanCache() { ++m_cacheCleans; }
  int CacheCleanCount() const { return m_cacheCleans; }

  // The device's back key.
  void PressBackButton();

  // Test hooks: the page events as the platform would raise them, at once.
  void SimulatePageStarted(const std::string& url);
  void SimulatePageFinished(int statusCode, const std::string& url);
  void SimulatePageError(int errorCode, const std::string& message);
  void SimulateMessage(const std::string& rawMessage);
  // Asks the should-close handlers and, on yes, closes as the back button does; returns the answer.
  bool SimulateShouldClose();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void StartLoad(const std::string& url, bool addToHistory);
  void BeginPage(int64_t generation);
  void FinishPage(int64_t generation, int status);
  void FailPage(int64_t generation, int code, const std::string& message);
  void DropRequest();
  bool AskShouldClose();
  void CloseByItself();
  bool StartTransition(bool show, bool fade, WebViewTransitionEdge edge, float duration,
                       std::function<void()> completion);

  Rect m_frame;
  Handle<RectTransform> m_reference;
  bool m_followsReference = false;
  std::string m_url;
  std::vector<std::string> m_history;
  int m_historyIndex = -1;
  bool m_loading = false;
  int64_t m_generation = 0;  // a newer load makes older page work stale
  std::shared_ptr<WebRequest> m_request;
  bool m_visible = false;
  struct Transition {
    bool active = false;
    bool show = false;
    bool fade = false;
    float duration = 0;
    float elapsed = 0;
    std::function<void()> completion;
  } m_transition;
  std::vector<std::function<void()>> m_pendingCompletions;
  std::vector<std::pair<int64_t, std::function<bool(WebView*)>>> m_shouldClose;
  int64_t m_lastToken = 0;
  bool m_backButton = false;
  bool m_fileAccess = false;
  bool m_horizontalScrollBar = true;
  bool m_verticalScrollBar = true;
  Color m_background = Color::White();
  int m_cacheCleans = 0;
};

}  // namespace Platform
