/*
 * Carries a page from its address to a finished or failed event, and runs the view's show, hide
 * and close steps. Load and GoBack go through StartLoad, which posts BeginPage to the main thread;
 * BeginPage ends in FinishPage or FailPage, directly or from the request's callback. Each of these
 * steps carries the generation it was started with and returns quietly once m_generation has moved
 * on. Show and Hide share StartTransition, and Update runs their completions later.
 */
#include "platform/uikit/WebView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/http/WebRequest.h"
#include "platform/uikit/RectTransform.h"

namespace Platform {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes decoded; in a query, '+' is a space.
std::string PercentDecode(std::string_view s, bool query = false) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      // "%26" gives 2 * 16 + 6 = 38, the character '&'. The loop's own increment passes the
      // percent sign, so the next line skips just the two digits.
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else if (query && s[i] == '+') {
      out.push_back(' ');
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// Android's web-view error codes for what a failed request reports.
int ErrorCodeFor(const std::string& error) {
  std::string e = error;
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (e.find("resolve") != std::string::npos) return -2;   // host lookup
  // Has to stand before the connect test: "connection timed out" matches both and should give -8.
  if (e.find("timeout") != std::string::npos || e.find("timed out") != std::string::npos) return -8;
  if (e.find("connect") != std::string::npos) return -6;  // connection refused or failed
  return -1;
}

}  // namespace

WebViewMessage WebViewMessage::Parse(const std::string& raw) {
  WebViewMessage m;
  m.rawMessage = raw;
  const size_t sep = raw.find("://");
  std::string_view rest(raw);
  if (sep != std::string::npos) {
    m.scheme = raw.substr(0, sep);
    rest.remove_prefix(sep + 3);
  }
  const size_t q = rest.find('?');
  m.path = PercentDecode(rest.substr(0, q));
  if (q == std::string_view::npos) return m;
  std::string_view query = rest.substr(q + 1);
  // The query is split before anything is decoded, so an escaped separator stays data:
  // "item=a%26b" gives item = "a&b". Empty pairs are skipped, and a repeated key keeps its last
  // value.
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    const size_t eq = pair.find('=');
    if (!pair.empty())
      m.args[PercentDecode(pair.substr(0, eq), true)] =
          eq == std::string_view::npos ? "" : PercentDecode(pair.substr(eq + 1), true);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return m;
}

int64_t WebView::AddShouldClose(std::function<bool(WebView*)> handler) {
  if (!handler) return 0;
  // Tokens count up from 1, which leaves 0 free as the answer for an empty handler that was not
  // stored.
  m_shouldClose.emplace_back(++m_lastToken, std::move(handler));
  return m_lastToken;
}

void WebView::RemoveShouldClose(int64_t token) {
  std::erase_if(m_shouldClose, [token](const auto& h) { return h.first == token; });
}

Rect WebView::GetFrame() const {
  if (!m_followsReference) return m_frame;
  RectTransform* rt = m_reference.Get();
  // The reference may have been destroyed since it was set; the last rectangle given to SetFrame
  // then applies.
  if (!rt) return m_frame;
  // Overlay canvases: world space is the screen, origin bottom left; the frame's origin is top left.
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  const float xMin = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const float xMax = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const float yMin = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const float yMax = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  // Flips the y axis: on a screen 1920 high, a rectangle whose upper edge is at y = 1410 starts
  // 510 pixels from the top.
  return {xMin, static_cast<float>(Screen::Height()) - yMax, xMax - xMin, yMax - yMin};
}

void WebView::SetFrame(Rect frame) {
  m_frame = frame;
  m_followsReference = false;
  m_reference.Reset();
}

RectTransform* WebView::GetReferenceRectTransform() const { return m_followsReference ? m_reference.Get() : nullptr; }

void WebView::SetReferenceRectTransform(RectTransform* rect) {
  m_reference = rect;
  m_followsReference = rect != nullptr;
}

void WebView::Load(const std::string& url, bool skipEncoding, const std::string& readAccessURL) {
  (void)skipEncoding;  // addresses are passed on as given
  (void)readAccessURL;
  StartLoad(url, true);
}

void WebView::GoBack() {
  if (!CanGoBack()) return;
  --m_historyIndex;
  StartLoad(m_history[m_historyIndex], false);
}

void WebView::StartLoad(const std::string& url, bool addToHistory) {
  // Comes before m_loading is set, because DropRequest clears that flag.
  DropRequest();
  m_url = url;
  m_loading = true;
  if (addToHistory) {
    // Loading after going back cuts off the entries ahead: with A, B, C and the index on B,
    // loading D leaves A, B, D. On the first load the index is -1 and the list is resized to 0.
    m_history.resize(static_cast<size_t>(m_historyIndex + 1));
    m_history.push_back(url);
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
  }
  const int64_t generation = ++m_generation;
  // The posted task may run after the view is gone, so it holds a handle and not the bare pointer.
  Handle<WebView> self(this);
  GetGameObject()->GetWorld().GetEngine().PostToMainThread([self, generation] {
    if (WebView* view = self.Get()) view->BeginPage(generation);
  });
}

void WebView::BeginPage(int64_t generation) {
  if (generation != m_generation) return;
  // A copy, since a page-started handler may call Load and overwrite m_url while this address is
  // still in use.
  const std::string url = m_url;
  OnPageStarted.Raise(this, url);
  if (generation != m_generation || IsBeingDestroyed()) return;  // a handler loaded another page
  const std::string scheme = SchemeOf(url);
  if (url.empty()) return FailPage(generation, -12, "Bad URL");
  if (url == "about:blank") return FinishPage(generation, 200);
  if (scheme == "file") {
    std::string path = url.substr(5);
    if (path.rfind("//", 0) == 0) path = path.substr(2);
    std::ifstream in(PercentDecode(path), std::ios::binary);
    // Opening a directory as a stream can succeed on some systems, so directories are ruled out
    // separately.
    if (in && !std::filesystem::is_directory(PercentDecode(path))) return FinishPage(generation, 200);
    return FailPage(generation, -14, "File not found: " + url);
  }
  if (scheme != "http" && scheme != "https") return FailPage(generation, -10, "Unsupported scheme: " + url);
  std::shared_ptr<WebRequest> request;
  try {
    request = WebRequest::Get(url);
    auto op = request->SendWebRequest();
    m_request = request;
    Handle<WebView> self(this);
    op->completed.Add([self, generation](WebRequestAsyncOperation* done) {
      WebView* view = self.Get();
      if (!view || generation != view->m_generation) return;
      const auto& r = done->GetWebRequest();
      // Released before the events are raised, so that a handler that loads another page does not
      // make DropRequest dispose of the request still being read here.
      view->m_request.reset();
      if (r->GetResponseCode() > 0)
        view->FinishPage(generation, static_cast<int>(r->GetResponseCode()));
      else
        view->FailPage(generation, ErrorCodeFor(r->GetError()), r->GetError());
      r->Dispose();
    });
  } catch (const std::exception& e) {
    FailPage(generation, -12, e.what());
  }
}

void WebView::FinishPage(int64_t generation, int status) {
  if (generation != m_generation) return;
  // Cleared before the event: a handler sees IsLoading() false, and if it calls Load, the flag set
  // by that load survives.
  m_loading = false;
  OnPageFinished.Raise(this, status, m_url);
}

void WebView::FailPage(int64_t generation, int code, const std::string& message) {
  if (generation != m_generation) return;
  m_loading = false;
  OnPageErrorReceived.Raise(this, code, message);
}

void WebView::DropRequest() {
  // Makes a posted BeginPage and a pending request callback stale, even when no request has been
  // started yet.
  ++m_generation;
  if (m_request) {
    m_request->Dispose();
    m_request.reset();
  }
  m_loading = false;
}

bool WebView::Show(bool fade, WebViewTransitionEdge edge, float duration, std::function<void()> completion) {
  // m_visible changes as soon as a transition starts, so Show is accepted while the view is still
  // fading out.
  if (m_visible && !(m_transition.active && !m_transition.show)) return false;
  return StartTransition(true, fade, edge, duration, std::move(completion));
}

bool WebView::Hide(bool fade, WebViewTransitionEdge edge, float duration, std::function<void()> completion) {
  if (!m_visible && !(m_transition.active && m_transition.show)) return false;
  return StartTransition(false, fade, edge, duration, std::move(completion));
}

bool WebView::StartTransition(bool show, bool fade, WebViewTransitionEdge edge, float duration,
                              std::function<void()> completion) {
  // An interrupted transition still owes its caller a completion; it is queued for the next
  // Update.
  if (m_transition.active && m_transition.completion) m_pendingCompletions.push_back(std::move(m_transition.completion));
  m_transition = {};
  m_visible = show;
  // An infinite, NaN, zero or negative duration takes effect at once, so GetAlpha never divides by
  // zero during a fade.
  const bool animated = (fade || edge != WebViewTransitionEdge::None) && std::isfinite(duration) && duration > 0;
  if (!animated) {
    if (completion) m_pendingCompletions.push_back(std::move(completion));
    return true;
  }
  m_transition.active = true;
  m_transition.show = show;
  m_transition.fade = fade;
  m_transition.duration = duration;
  m_transition.completion = std::move(completion);
  return true;
}

float WebView::GetAlpha() const {
  if (m_transition.active && m_transition.fade) {
    const float k = std::clamp(m_transition.elapsed / m_transition.duration, 0.0f, 1.0f);
    return m_transition.show ? k : 1 - k;
  }
  return m_visible ? 1.0f : 0.0f;
}

void WebView::Update() {
  // Taken out of the member first: a completion may call Show or Hide, and whatever that queues
  // waits for the next Update and does not disturb the loop below.
  std::vector<std::function<void()>> due = std::move(m_pendingCompletions);
  m_pendingCompletions.clear();
  if (m_transition.active) {
    m_transition.elapsed += Time::DeltaTime();
    if (m_transition.elapsed >= m_transition.duration) {
      m_transition.active = false;
      if (m_transition.completion) due.push_back(std::move(m_transition.completion));
    }
  }
  for (auto& fn : due) fn();
}

void WebView::OnDestroy() { DropRequest(); }

bool WebView::AskShouldClose() {
  bool answer = true;
  auto handlers = m_shouldClose;  // a handler may unsubscribe
  for (auto& [token, fn] : handlers) answer = fn(this);
  return answer;
}

void WebView::CloseByItself() {
  // A should-close handler may already have destroyed the view.
  if (IsBeingDestroyed()) return;
  Hide();
  DropRequest();
  Object::Destroy(this);
}

void WebView::PressBackButton() {
  if (!m_backButton) return;
  if (CanGoBack()) {
    GoBack();
    return;
  }
  if (AskShouldClose()) CloseByItself();
}

void WebView::SimulatePageStarted(const std::string& url) { OnPageStarted.Raise(this, url); }
void WebView::SimulatePageFinished(int statusCode, const std::string& url) {
  OnPageFinished.Raise(this, statusCode, url);
}
void WebView::SimulatePageError(int errorCode, const std::string& message) {
  OnPageErrorReceived.Raise(this, errorCode, message);
}
void WebView::SimulateMessage(const std::string& rawMessage) {
  OnMessageReceived.Raise(this, WebViewMessage::Parse(rawMessage));
}
bool WebView::SimulateShouldClose() {
  const bool answer = AskShouldClose();
  if (answer) CloseByItself();
  return answer;
}

}  // namespace Platform
