/*
 * Turns pointer events into either a click or a drag of the button and keeps its place between
 * runs. Start reads the stored text and positions the button, writing the default place when
 * nothing is stored. A press records the pointer, each drag step moves the button by the pointer's
 * change since the last event, and the release compares its position with the press to decide on a
 * click. The end of a drag stores the anchored position, the same coordinate Place sets.
 */
#include "devtools/QXConsoleDragBtn.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/engine/Device.h"
#include "platform/engine/PreferenceStore.h"

namespace QX::Game::Tool {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// from_chars ignores the locale but accepts neither leading blanks nor a plus sign, so both are
// removed first: " +12.5" gives 12.5. `whole` serves only the error message.
float ParseFloat(std::string_view text, const std::string& whole) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Stopping before the end of the text counts as failure too, so "12px" is refused and not read
  // as 12.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw std::invalid_argument(std::string("[QXConsoleDragBtn] the stored position \"") + whole + "\" is not two numbers");
  return v;
}

std::string FormatFloat(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return text;
}

}  // namespace

std::string QXConsoleDragBtn::FormatPosition(Platform::Vector2 p) { return FormatFloat(p.x) + "," + FormatFloat(p.y); }

void QXConsoleDragBtn::Awake() {
  // Null when the object has a plain transform; Place and OnDrag then leave the position alone.
  m_RectTransform = dynamic_cast<Platform::RectTransform*>(GetTransform());
}

void QXConsoleDragBtn::Start() { Place(); }

void QXConsoleDragBtn::Place() {
  Platform::RectTransform* rt = m_RectTransform.Get();
  if (!rt) return;
  Platform::RectTransform* parent = rt->GetParentRectTransform();
  Platform::Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
  if (parent) {
    parent->GetLocalCorners(corners);
  } else {
    // Without a parent the limits below are zero, so any stored coordinate other than 0 gives way
    // to the default.
    for (auto& c : corners) c = {0, 0, 0};
  }
  const Platform::Vector2 size = rt->GetSizeDelta();
  // One button size in from the right and bottom edges: a 1000 x 600 parent with its origin in the
  // middle and an 80 x 80 button give (420, -220).
  const Platform::Vector2 fallback = {corners[2].x - size.x, corners[0].y + size.y};
  const std::string stored = Platform::PlayerPrefs::GetString(kPositionKey);
  if (stored.empty()) {
    rt->SetAnchoredPosition(fallback);
    Platform::PlayerPrefs::SetString(kPositionKey, FormatPosition(fallback));
    return;
  }
  const size_t comma = stored.find(',');
  if (comma == std::string::npos)
    throw std::invalid_argument("[QXConsoleDragBtn] the stored position \"" + stored + "\" is not two numbers");
  // Text from a second comma on is ignored: "10,20,30" is read as (10, 20).
  const size_t second = stored.find(',', comma + 1);
  Platform::Vector2 p = {ParseFloat(std::string_view(stored).substr(0, comma), stored),
                         ParseFloat(std::string_view(stored).substr(comma + 1, second == std::string::npos
                                                                                   ? std::string::npos
                                                                                   : second - comma - 1),
                                    stored)};
  // Beyond the parent's half size the button could not be seen: the default place instead (the
  // stored text stays until the next end of a drag).
  if (!(std::fabs(p.x) <= std::fabs(corners[0].x))) p.x = fallback.x;
  // Each axis is judged alone, so a bad y keeps a good x. The negated comparison also catches NaN,
  // which from_chars accepts as "nan" and which a plain > would let through.
  if (!(std::fabs(p.y) <= std::fabs(corners[0].y))) p.y = fallback.y;
  rt->SetAnchoredPosition(p);
}

void QXConsoleDragBtn::OnPointerDown(Platform::PointerEventData& e) {
  m_LastMousePosition = e.position;
  m_PointerDownMousePosition = e.position;
}

void QXConsoleDragBtn::OnPointerUp(Platform::PointerEventData& e) {
  const Platform::Vector2 d = e.position - m_PointerDownMousePosition;
  // Reset after the distance is taken: a release without a new press is then infinitely far away
  // and raises no click.
  m_PointerDownMousePosition = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  // Compares squares, so no root is needed: a move of (3, 1) gives 10 and is a click, (3, 2) gives
  // 13 and is not.
  if (d.x * d.x + d.y * d.y <= 10) ClickCallback.Raise();
}

void QXConsoleDragBtn::OnDrag(Platform::PointerEventData& e) {
  Platform::RectTransform* rt = m_RectTransform.Get();
  if (rt) {
    const Platform::Vector3 before = rt->GetPosition();
    const Platform::Vector2 move = e.position - m_LastMousePosition;
    // The move is made first, because the corners can only be read at the new place; it is taken
    // back if one of them is off the screen.
    rt->SetPosition({before.x + move.x, before.y + move.y, before.z});
    Platform::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const float w = static_cast<float>(Platform::Screen::Width()), h = static_cast<float>(Platform::Screen::Height());
    for (const Platform::Vector3& c : corners)
      if (!(c.x >= 0 && c.x < w && c.y >= 0 && c.y < h)) {
        rt->SetPosition(before);
        break;
      }
  }
  // Also updated after a refused move, so the next step holds only the pointer's newest change and
  // not the distance refused before.
  m_LastMousePosition = e.position;
}

void QXConsoleDragBtn::OnEndDrag(Platform::PointerEventData&) {
  if (Platform::RectTransform* rt = m_RectTransform.Get())
    Platform::PlayerPrefs::SetString(kPositionKey, FormatPosition(rt->GetAnchoredPosition()));
}

}  // namespace QX::Game::Tool
