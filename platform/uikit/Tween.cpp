/*
 * Runs value tweens and sequences on a shared state that handles, the manager and a parent
 * sequence hold jointly. The manager's Update passes the frame's deltas to Advance, which picks
 * one and calls GoTo with an absolute position; GoTo reads the start, writes values, runs
 * callbacks and ends the tween. A sequence's GoTo passes positions on to its children, so only
 * top-level tweens are advanced by the manager. Completing early takes the same path with an
 * infinite position. Sequences must be built before they start.
 */
#include "platform/uikit/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/engine/Exception.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace detail {

// One type serves both kinds: value tweens use the three functions and the duration, sequences use
// the items and the timeline. Once ended is set, nothing here clears it.
struct TweenState {
  bool isSequence = false;
  // Value tweens: read the start value, write start + (end - start) * k, write the end value exactly.
  std::function<void()> readStart;
  std::function<void(float)> writeFraction;
  std::function<void()> writeEnd;

  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  std::shared_ptr<const AnimationCurve> curve;  // replaces `ease` when set
  bool unscaled = false;
  std::function<bool()> isAlive;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::string id;

  bool started = false;  // start value read (sequences: delay over)
  bool paused = false;
  bool ended = false;
  bool completed = false;
  bool owned = false;  // a sequence drives it
  double elapsed = 0;  // including the delay

  struct Item {
    double start = 0;
    std::shared_ptr<TweenState> tween;
    std::function<void()> callback;
    // GoTo walks the items from the front on each step; this keeps a callback from running again.
    bool fired = false;
  };
  std::vector<Item> items;  // sorted by start, stable
  // Length of the sequence in seconds, without its own delay; it only grows while building.
  double timeline = 0;
  // Where Join places its child; set by Append and AppendInterval.
  double lastAppendStart = 0;

  bool TargetDead() const { return isAlive && !isAlive(); }

  float Eased(float progress) const {
    if (!curve) return EaseValue(ease, progress);
    const auto& keys = curve->GetKeys();
    return curve->Evaluate(progress * (keys.empty() ? 0.0f : keys.back().time));
  }

  // ended is set before the callback runs, so a Kill or Complete made inside it returns at once
  // and cannot run it twice. If onUpdate has just killed the tween, this does nothing and no
  // completion follows.
  void End(bool complete) {
    if (ended) return;
    ended = true;
    completed = complete;
    if (complete && onComplete) onComplete();
  }

  // The argument order matters: std::max returns its first argument when the second is NaN, so NaN
  // counts as 0. A parent reads the span when the child is added, so a delay set on the child
  // afterwards does not lengthen the parent's timeline.
  float Span() const {
    return std::max(0.0f, delay) + (isSequence ? static_cast<float>(timeline) : std::max(0.0f, duration));
  }

  // Brings the tween to `position` seconds after its own start (its delay included).
  void GoTo(double position) {
    if (ended) return;
    // Checked before any read, write or callback; the tween ends with completed still false.
    if (TargetDead()) {
      ended = true;
      return;
    }
    // Completion passes infinity, which must not get into the stored time; Elapsed answers from
    // the duration in that case.
    if (std::isfinite(position)) elapsed = position;
    double local = position - std::max(0.0f, delay);
    // Still within the delay. The elapsed time is already stored, so the delay keeps counting
    // down.
    if (local < 0) return;
    if (!isSequence) {
      if (!started) {
        started = true;
        if (readStart) readStart();
      }
      // The negated test is true for zero, negative and NaN durations alike, which also keeps them
      // out of the division below. An infinite position ends here too.
      if (!(duration > 0) || local >= duration) {
        if (curve) {
          if (writeFraction) writeFraction(Eased(1));
        } else if (writeEnd) {
          writeEnd();
        }
        if (onUpdate) onUpdate();
        End(true);
        return;
      }
      if (writeFraction) writeFraction(Eased(static_cast<float>(local / duration)));
      if (onUpdate) onUpdate();
      return;
    }
    // Set before the loop so that the building methods refuse new items from now on; a callback
    // therefore cannot grow the vector while it is being walked.
    started = true;
    for (Item& item : items) {
      // The items are sorted by start, so the rest are not due either.
      if (local < item.start) break;
      if (item.tween) {
        // The child gets the time since its own start: at 1.5 s, an item starting at 1 goes to
        // 0.5. Its paused flag and time mode are not consulted, since those are read in Advance. A
        // child that has ended returns at once.
        item.tween->GoTo(local - item.start);
      } else if (!item.fired) {
        item.fired = true;
        if (item.callback) item.callback();
      }
      if (ended) return;  // killed by a callback
    }
    if (onUpdate) onUpdate();
    if (local >= timeline) End(true);
  }

  // A negative or NaN delta becomes 0, but GoTo still runs, so a dead target is noticed and a
  // zero-length tween can finish. A paused tween does neither.
  void Advance(float scaled, float unscaledDelta) {
    if (ended || paused) return;
    float dt = unscaled ? unscaledDelta : scaled;
    if (!(dt > 0)) dt = 0;
    GoTo(elapsed + dt);
  }

  // Infinity minus any finite delay or item start is still infinity, so the delay is skipped and
  // children finish as well. Pausing does not prevent this, because Advance is bypassed.
  void CompleteNow() {
    if (ended) return;
    GoTo(std::numeric_limits<double>::infinity());
  }
};

}  // namespace detail

using detail::TweenState;

// --- Tween -------------------------------------------------------------------------------------------

Tween& Tween::SetDelay(float seconds) {
  if (m_state && !m_state->ended && !m_state->started) m_state->delay = (seconds > 0) ? seconds : 0;
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (m_state && !m_state->ended) {
    m_state->ease = ease;
    // Eased prefers a curve when there is one, so it has to go for the new ease to take effect.
    m_state->curve.reset();
  }
  return *this;
}
Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
  if (m_state && !m_state->ended && curve) m_state->curve = std::move(curve);
  return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (m_state && !m_state->ended && !m_state->started) m_state->unscaled = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetTarget(std::function<bool()> isAlive) {
  if (m_state && !m_state->ended) m_state->isAlive = std::move(isAlive);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (m_state && !m_state->ended) m_state->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (m_state && !m_state->ended) m_state->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (m_state && !m_state->ended) m_state->id = std::move(id);
  return *this;
}

namespace {
bool CanTakeChild(const std::shared_ptr<TweenState>& seq, const Tween& child, const std::shared_ptr<TweenState>& c) {
  if (!seq || !seq->isSequence || seq->ended || seq->started) {
    Log::Error("[Tween] only a sequence that has not started takes children");
    return false;
  }
  // The elapsed test is separate from started: a tween that has used 0.3 s of a 1 s delay has not
  // started, yet is no longer fresh. The owned test keeps a tween from being driven by two
  // sequences.
  if (!c || c == seq || c->ended || c->started || c->owned || c->elapsed > 0) {
    (void)child;
    Log::Error("[Tween] a sequence child must be a fresh tween outside any sequence");
    return false;
  }
  return true;
}

// upper_bound places an item after those with the same start, so items due at the same time run in
// the order they were added. GoTo depends on this sorting.
void InsertItem(TweenState& seq, TweenState::Item item) {
  auto at = std::upper_bound(seq.items.begin(), seq.items.end(), item.start,
                             [](double s, const TweenState::Item& i) { return s < i.start; });
  seq.items.insert(at, std::move(item));
}
}  // namespace

// After a 1 s tween, appending one with delay 0.5 and duration 2 puts it at 1 and makes the
// timeline 3.5. Marking it owned makes the manager skip it and later drop it; the item's pointer
// then keeps it alive.
Tween& Tween::Append(const Tween& child) {
  if (!CanTakeChild(m_state, child, child.m_state)) return *this;
  child.m_state->owned = true;
  double start = m_state->timeline;
  m_state->lastAppendStart = start;
  m_state->timeline = std::max(m_state->timeline, start + child.m_state->Span());
  InsertItem(*m_state, {start, child.m_state, nullptr, false});
  return *this;
}
// The timeline grows only if the child outlasts it: joining 3 s to a 1 s Append at 0 gives 3, and
// the next Append starts there.
Tween& Tween::Join(const Tween& child) {
  if (!CanTakeChild(m_state, child, child.m_state)) return *this;
  child.m_state->owned = true;
  double start = m_state->lastAppendStart;
  m_state->timeline = std::max(m_state->timeline, start + child.m_state->Span());
  InsertItem(*m_state, {start, child.m_state, nullptr, false});
  return *this;
}
// Leaves the join point alone, so a later Join still lines up with the last Append or interval.
Tween& Tween::Insert(float atPosition, const Tween& child) {
  if (!CanTakeChild(m_state, child, child.m_state)) return *this;
  child.m_state->owned = true;
  double start = (atPosition > 0) ? atPosition : 0;
  m_state->timeline = std::max(m_state->timeline, start + child.m_state->Span());
  InsertItem(*m_state, {start, child.m_state, nullptr, false});
  return *this;
}
Tween& Tween::AppendInterval(float seconds) {
  if (m_state && m_state->isSequence && !m_state->ended && !m_state->started) {
    // A Join after an interval starts together with the interval: with timeline 2 and 1 s added,
    // it starts at 2, not 3.
    m_state->lastAppendStart = m_state->timeline;
    if (seconds > 0) m_state->timeline += seconds;
  }
  return *this;
}
Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (m_state && m_state->isSequence && !m_state->ended && !m_state->started)
    InsertItem(*m_state, {m_state->timeline, nullptr, std::move(callback), false});
  return *this;
}
Tween& Tween::InsertCallback(float atPosition, std::function<void()> callback) {
  if (m_state && m_state->isSequence && !m_state->ended && !m_state->started) {
    double start = (atPosition > 0) ? atPosition : 0;
    // Stretches the sequence so that it cannot finish before the callback is due: position 5 on a
    // 2 s timeline makes it 5.
    m_state->timeline = std::max(m_state->timeline, start);
    InsertItem(*m_state, {start, nullptr, std::move(callback), false});
  }
  return *this;
}

// A plain kill only sets the flag and runs no callback; the manager drops the state in its next
// Update. Children of a killed sequence are no longer driven.
void Tween::Kill(bool complete) {
  if (!m_state || m_state->ended) return;
  if (complete) {
    m_state->CompleteNow();
  } else {
    m_state->ended = true;
  }
}
void Tween::Complete() { Kill(true); }
void Tween::Pause() {
  if (m_state) m_state->paused = true;
}
void Tween::Play() {
  if (m_state) m_state->paused = false;
}

bool Tween::IsActive() const { return m_state && !m_state->ended; }
bool Tween::IsPlaying() const {
  return IsActive() && !m_state->paused && m_state->elapsed >= std::max(0.0f, m_state->delay);
}
bool Tween::IsComplete() const { return m_state && m_state->completed; }
bool Tween::IsSequence() const { return m_state && m_state->isSequence; }
float Tween::Duration() const {
  if (!m_state) return 0;
  return m_state->isSequence ? static_cast<float>(m_state->timeline) : std::max(0.0f, m_state->duration);
}
float Tween::Elapsed() const {
  if (!m_state) return 0;
  double e = m_state->elapsed - std::max(0.0f, m_state->delay);
  // An early completion leaves the stored time behind, so the full duration is reported instead.
  if (m_state->completed) return Duration();
  return static_cast<float>(std::clamp(e, 0.0, static_cast<double>(Duration())));
}
float Tween::Delay() const { return m_state ? m_state->delay : 0; }
const std::string& Tween::Id() const {
  // Static, so that the returned reference stays valid for an empty handle.
  static const std::string kEmpty;
  return m_state ? m_state->id : kEmpty;
}

// --- TweenManager ------------------------------------------------------------------------------------

struct TweenManager::Impl {
  // May still hold ended and owned states until Update removes them, hence the checks wherever it
  // is read.
  std::vector<std::shared_ptr<TweenState>> live;

  Tween Add(std::shared_ptr<TweenState> s) {
    live.push_back(s);
    return Tween(std::move(s));
  }
};

namespace {
TweenManager* g_current = nullptr;

// readStart and writeFraction are separate closures, so the start value sits behind a shared
// pointer that both capture. Without a getter it stays a value-initialized T; without a setter
// nothing is written.
template <class T>
std::shared_ptr<TweenState> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end,
                                           float duration, T (*lerp)(const T&, const T&, float)) {
  auto s = std::make_shared<TweenState>();
  auto start = std::make_shared<T>();
  s->duration = duration;
  s->readStart = [getter, start] {
    if (getter) *start = getter();
  };
  s->writeFraction = [setter, start, end, lerp](float k) {
    if (setter) setter(lerp(*start, end, k));
  };
  s->writeEnd = [setter, end] {
    if (setter) setter(end);
  };
  return s;
}

// k is not clamped, so an ease that overshoots goes past the end: from 10 to 20, k = 1.1 gives 21.
float LerpF(const float& a, const float& b, float k) { return a + (b - a) * k; }
Vector2 LerpV2(const Vector2& a, const Vector2& b, float k) { return {LerpF(a.x, b.x, k), LerpF(a.y, b.y, k)}; }
Vector3 LerpV3(const Vector3& a, const Vector3& b, float k) {
  return {LerpF(a.x, b.x, k), LerpF(a.y, b.y, k), LerpF(a.z, b.z, k)};
}
Color LerpC(const Color& a, const Color& b, float k) {
  return {LerpF(a.r, b.r, k), LerpF(a.g, b.g, k), LerpF(a.b, b.b, k), LerpF(a.a, b.a, k)};
}
}  // namespace

TweenManager::TweenManager() : m_impl(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() {
  // The pointer does not own the manager, so it must not outlive it.
  if (g_current == this) g_current = nullptr;
}

TweenManager& TweenManager::Current() {
  static TweenManager fallback;
  return g_current ? *g_current : fallback;
}
void TweenManager::SetCurrent(TweenManager* manager) { g_current = manager; }

Tween TweenManager::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  return m_impl->Add(MakeValueTween<float>(std::move(g), std::move(s), end, duration, &LerpF));
}
Tween TweenManager::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return m_impl->Add(MakeValueTween<Vector2>(std::move(g), std::move(s), end, duration, &LerpV2));
}
Tween TweenManager::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  return m_impl->Add(MakeValueTween<Vector3>(std::move(g), std::move(s), end, duration, &LerpV3));
}
Tween TweenManager::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return m_impl->Add(MakeValueTween<Color>(std::move(g), std::move(s), end, duration, &LerpC));
}
Tween TweenManager::Sequence() {
  auto s = std::make_shared<TweenState>();
  s->isSequence = true;
  return m_impl->Add(std::move(s));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  auto& live = m_impl->live;
  const size_t count = live.size();  // tweens made during this pass start next frame
  for (size_t i = 0; i < count; ++i) {
    // Indexing and this copy of the pointer stay valid when a callback creates a tween and the
    // vector reallocates.
    std::shared_ptr<TweenState> s = live[i];
    if (s->owned || s->ended) continue;
    try {
      s->Advance(scaledDelta, unscaledDelta);
    } catch (...) {
      s->ended = true;
      LogCaughtException(std::current_exception(), s->id.empty() ? "tween" : "tween " + s->id);
    }
  }
  // Removal waits until after the loop so that the indexes do not shift under it. Paused tweens
  // stay.
  std::erase_if(live, [](const auto& s) { return s->owned || s->ended; });
}

int TweenManager::KillById(const std::string& id, bool complete) {
  int n = 0;
  // A copy, because completion callbacks may add tweens to the live list; those are not visited.
  // One that an earlier callback has already ended is not counted, and children of sequences are
  // not matched by id.
  auto snapshot = m_impl->live;
  for (auto& s : snapshot) {
    if (!s->ended && !s->owned && s->id == id) {
      Tween(s).Kill(complete);
      ++n;
    }
  }
  return n;
}

void TweenManager::KillAll(bool complete) {
  auto snapshot = m_impl->live;
  for (auto& s : snapshot) {
    if (!s->owned) Tween(s).Kill(complete);
  }
  m_impl->live.clear();
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const auto& s : m_impl->live) n += (!s->ended && !s->owned) ? 1 : 0;
  return n;
}

}  // namespace Platform
