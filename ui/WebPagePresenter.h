#pragma once
// Shows a web page over the game in a web view, over the whole screen or inside a rect transform of the
// UI, writes the page's events to the engine's log and removes the view again. A plain object (not a
// component): the view lives on a scene object of its own, and a presenter made by OpenURL is kept alive
// only by the view's event subscriptions. Main thread only; page events arrive on the main thread.
//
// Every event is handled for the view that raised it: an error -2 or the user's close acts on that view
// (which may be an earlier one still open after a later LoadWeb), and clears webView only when it is the
// current one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/WebView.h"

class WebPagePresenter : public std::enable_shared_from_this<WebPagePresenter> {
 public:
  // Called once when the user closes the view, then cleared.
  std::function<void()> closeCallBack;
  // Called with the page's address each time a page finishes loading (whatever its status).
  std::function<void(const std::string&)> pageFinishedCallBack;
  // The view shown now, or none.
  Platform::Handle<Platform::WebView> _webView;
  Platform::WebView* webView() const { return _webView.Get(); }

  // A new presenter that shows url and is forgotten.
  static void OpenURL(const std::string& url, Platform::RectTransform* trans);
  // Creates, places (trans, or the whole screen without one), configures and shows a new view loading url.
  // REQUIRES: the presenter is owned by a std::shared_ptr.
  void LoadWeb(const std::string& url, Platform::RectTransform* trans);
  // Hides and destroys the current view, if any (no closeCallBack).
  void Close();

  // Page-event handlers (LoadWeb subscribes them to the view).
  void OnPageStarted(Platform::WebView* view, const std::string& url);
  void _webView_OnPageFinished(Platform::WebView* view, int statusCode, const std::string& url);
  void _webView_OnMessageReceived(Platform::WebView* view, const Platform::WebViewMessage& message);
  void _view_OnPageErrorReceived(Platform::WebView* view, int errorCode, const std::string& errorMessage);
  bool _view_OnShouldClose(Platform::WebView* view);
  // A new scene object carrying a web view.
  Platform::WebView* CreateWebView();

 private:
  struct Subscription {
    Platform::Handle<Platform::WebView> view;
    int64_t started = 0, finished = 0, message = 0, error = 0, shouldClose = 0;
  };
  void Unsubscribe(Platform::WebView* view);
  // Hides the view and destroys its scene object; clears _webView when it is that view.
  void HideAndDestroy(Platform::WebView* view);
  std::vector<Subscription> m_subscriptions;
};
