/*
 * Puts a web view on a scene object of its own, wires the view's events to a presenter and tears
 * the view down again. LoadWeb builds and shows the view, then stores one Subscription with the
 * tokens of its five handlers; _webView follows the newest view, while m_subscriptions can also
 * hold older ones. A view leaves by one of two paths: HideAndDestroy, reached from Close and from
 * error -2, or the user's close in _view_OnShouldClose, which also unsubscribes, cleans the cache
 * and runs closeCallBack.
 */
#include "ui/WebPagePresenter.h"

#include <algorithm>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using Platform::Log;
using Platform::WebView;
using Platform::WebViewTransitionEdge;

void WebPagePresenter::OpenURL(const std::string& url, Platform::RectTransform* trans) {
  // The temporary pointer dies at the end of this statement; the copies of it captured by
  // LoadWeb's handlers are what remains.
  std::make_shared<WebPagePresenter>()->LoadWeb(url, trans);
}

WebView* WebPagePresenter::CreateWebView() {
  return Platform::GameObject::Create("WebPagePresenterView")->AddComponent<WebView>();
}

void WebPagePresenter::LoadWeb(const std::string& url, Platform::RectTransform* trans) {
  WebView* view = CreateWebView();
  _webView = view;
  if (!trans)
    view->SetFrame({0, 0, static_cast<float>(Platform::Screen::Width()), static_cast<float>(Platform::Screen::Height())});
  else
    view->SetReferenceRectTransform(trans);
  // The handlers are added further down, so the start of the page is logged only because Load
  // raises no event before it returns.
  view->Load(url, false, "");
  view->Show(false, WebViewTransitionEdge::None, 0.4f, {});
  // The subscriptions hold the presenter: one made by OpenURL lives as long as its view listens.
  std::shared_ptr<WebPagePresenter> self = shared_from_this();
  Subscription s;
  s.view = view;
  s.started = view->OnPageStarted.Add([self](WebView* v, const std::string& u) { self->OnPageStarted(v, u); });
  s.finished = view->OnPageFinished.Add(
      [self](WebView* v, int status, const std::string& u) { self->_webView_OnPageFinished(v, status, u); });
  s.message = view->OnMessageReceived.Add(
      [self](WebView* v, const Platform::WebViewMessage& m) { self->_webView_OnMessageReceived(v, m); });
  s.error = view->OnPageErrorReceived.Add(
      [self](WebView* v, int code, const std::string& m) { self->_view_OnPageErrorReceived(v, code, m); });
  s.shouldClose = view->AddShouldClose([self](WebView* v) { return self->_view_OnShouldClose(v); });
  // HideAndDestroy leaves its entry in the list, so entries whose view has since died are dropped
  // here.
  std::erase_if(m_subscriptions, [](const Subscription& old) { return !old.view.IsAlive(); });
  m_subscriptions.push_back(s);
  view->SetBackButtonEnabled(true);
  view->SetAllowFileAccessFromFileURLs(true);
  view->SetHorizontalScrollBarEnabled(false);
  view->SetVerticalScrollBarEnabled(false);
  view->SetBackgroundColor(Platform::Color::White());
}

void WebPagePresenter::HideAndDestroy(WebView* view) {
  if (!view) return;
  if (_webView.Get() == view) _webView.Reset();
  view->Hide(false, WebViewTransitionEdge::None, 0.4f, {});
  Platform::Object::Destroy(view->GetGameObject());
}

void WebPagePresenter::Close() { HideAndDestroy(_webView.Get()); }

void WebPagePresenter::Unsubscribe(WebView* view) {
  auto it = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                         [view](const Subscription& s) { return s.view.Get() == view; });
  if (it == m_subscriptions.end()) return;
  // Copied before the erase, which invalidates the iterator, because the tokens are still needed
  // below.
  const Subscription s = *it;
  m_subscriptions.erase(it);
  view->OnPageStarted.Remove(s.started);
  view->OnPageFinished.Remove(s.finished);
  view->OnMessageReceived.Remove(s.message);
  view->OnPageErrorReceived.Remove(s.error);
  view->RemoveShouldClose(s.shouldClose);
}

void WebPagePresenter::OnPageStarted(WebView* view, const std::string& url) {
  (void)view;
  Log::Info("网页开始加载: " + url);
}

void WebPagePresenter::_webView_OnPageFinished(WebView* view, int statusCode, const std::string& url) {
  (void)view;
  (void)statusCode;  // an error page finishes too
  if (pageFinishedCallBack) pageFinishedCallBack(url);
  Log::Info("网页加载成功");
}

void WebPagePresenter::_webView_OnMessageReceived(WebView* view, const Platform::WebViewMessage& message) {
  (void)view;
  Log::Info("接收到信息：" + message.path);
}

void WebPagePresenter::_view_OnPageErrorReceived(WebView* view, int errorCode, const std::string& errorMessage) {
  if (errorCode == -2) HideAndDestroy(view);
  Log::Info("网页加载出错：" + errorMessage);
}

bool WebPagePresenter::_view_OnShouldClose(WebView* view) {
  if (_webView.Get() == view) _webView.Reset();
  // Taken out before it runs, so a callback that sets a new closeCallBack or loads another page
  // keeps what it set. A moved-from std::function has an unspecified value, hence the explicit
  // nullptr.
  std::function<void()> callback = std::move(closeCallBack);
  closeCallBack = nullptr;
  if (view) {
    view->Hide(false, WebViewTransitionEdge::None, 0.4f, {});
    // From here on only the argument and the local callback are used, no member, so the rest does
    // not depend on the handlers keeping the presenter alive.
    Unsubscribe(view);
    view->CleanCache();
    Platform::Object::Destroy(view->GetGameObject());
  }
  Log::Info("网页关闭");
  if (callback) callback();
  return true;
}
