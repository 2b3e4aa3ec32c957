/*
 * Drives coroutine routines from one suspension to the next. Start ties a coroutine frame to a
 * shared record, lists the record with its owner and runs the first segment through Resume. Each
 * co_await that has to wait reaches Suspend, which queues the record for a frame phase, or leaves
 * it unqueued when another routine or a task will wake it. RunDue and RunEndOfFrame resume the
 * queued records, and Finish destroys the frame and resumes the routines waiting on it. Queues are
 * not searched when a routine ends; its record stays there, marked finished, until a later pass
 * drops it.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Time.h"

namespace Platform {
namespace {
// Adding 0.1 ten times in doubles gives 0.9999999999999999, which would miss a deadline of 1.0 and
// cost an extra frame.
constexpr double kTimeEpsilon = 1e-9;  // a deadline reached up to rounding counts as reached
}

using detail::RoutineRecord;
using Wait = RoutineRecord::Wait;

// ---- RoutineHandle

bool RoutineHandle::IsRunning() const {
  auto r = m_record.lock();
  return r && !r->finished;
}

bool RoutineHandle::operator==(const RoutineHandle& other) const {
  // Compares which record the handles share, not its content, so copies of a handle stay equal
  // after the record is freed. Two default handles are equal too.
  return !m_record.owner_before(other.m_record) && !other.m_record.owner_before(m_record);
}

std::string RoutineHandle::Name() const {
  auto r = m_record.lock();
  return r ? r->name : std::string();
}

// ---- awaiter entry points

namespace detail {

void SuspendForFrame(RoutineRecord& r) { r.scheduler->Suspend(r, Wait::Frame, 0); }
void SuspendForGameSeconds(RoutineRecord& r, double s) { r.scheduler->Suspend(r, Wait::GameTime, s); }
void SuspendForRealSeconds(RoutineRecord& r, double s) { r.scheduler->Suspend(r, Wait::RealTime, s); }
void SuspendForEndOfFrame(RoutineRecord& r) { r.scheduler->Suspend(r, Wait::EndOfFrame, 0); }

void SuspendForRoutine(RoutineRecord& r, const RoutineHandle& other) {
  r.scheduler->Suspend(r, Wait::Routine, 0);
  // This entry is what wakes the waiter, from Finish of the other routine. The awaiter has just
  // seen that routine running, so its record still exists. The link is weak, so it does not keep a
  // stopped waiter alive.
  if (auto o = other.m_record.lock()) o->waiters.push_back(r.weak_from_this());
}

OnceCallback<void()> SuspendForTask(RoutineRecord& r) {
  r.scheduler->Suspend(r, Wait::Task, 0);
  // Each resumption raises the serial, so a callback taken at serial 4 does nothing once the
  // routine has moved on to 5, even if it is waiting on another task by then.
  return [weak = r.weak_from_this(), serial = r.serial] {
    auto rec = weak.lock();
    if (rec && !rec->finished && rec->serial == serial && rec->wait == Wait::Task) rec->scheduler->Resume(rec);
  };
}

RoutineHandle StartChildRoutine(RoutineRecord& parent, Routine child) {
  Behaviour* owner = parent.owner.Get();
  // With the owner gone the child is destroyed unrun, and the empty handle reads as not running,
  // so the parent goes on without suspending.
  if (!owner) return {};
  // The child belongs to the same behaviour but has no name: StopAll reaches it, while stopping
  // the parent by name or handle leaves it running.
  return parent.scheduler->Start(*owner, std::string(), std::move(child));
}

}  // namespace detail

// ---- RoutineScheduler

RoutineScheduler::~RoutineScheduler() {
  // Routines still waiting here belong to behaviours that were freed without their routines being
  // stopped (not done by the engine); end their frames so nothing leaks.
  auto all = std::move(m_waiting);
  all.insert(all.end(), m_endOfFrame.begin(), m_endOfFrame.end());
  m_endOfFrame.clear();
  for (auto& r : all)
    if (!r->finished && !r->running) {
      // Marked before the frame is destroyed, because destroying it runs the destructors of the
      // body's locals, and a record met twice must not be destroyed twice.
      r->finished = true;
      if (r->handle) std::exchange(r->handle, {}).destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine) {
  // The frame now belongs to the record, and the Routine's destructor no longer frees it.
  auto h = routine.Release();
  if (!h) return {};
  auto record = std::make_shared<RoutineRecord>();
  record->handle = h;
  record->scheduler = this;
  record->owner = &owner;
  record->name = std::move(name);
  // Must be set before the first segment, since every co_await in the body passes this pointer to
  // its awaiter.
  h.promise().m_record = record.get();
  // The owner's list holds a strong reference. For a routine waiting on a task or another routine
  // it is what keeps the record alive, as no queue holds it.
  owner.m_routines.push_back(record);
  Resume(record);  // the first segment runs now
  return RoutineHandle(record);
}

std::shared_ptr<RoutineRecord> RoutineScheduler::Shared(RoutineRecord& record) const {
  return record.shared_from_this();
}

void RoutineScheduler::Suspend(RoutineRecord& r, Wait wait, double seconds) {
  r.wait = wait;
  // Timed waits get this lower bound too: WaitForSeconds(0) begun in frame 10 is not due before
  // frame 11.
  int64_t nextFrame = m_time.FrameCount() + 1;
  switch (wait) {
    case Wait::Frame:
      r.resumeFrame = nextFrame;
      m_waiting.push_back(r.shared_from_this());
      break;
    case Wait::GameTime:
      r.resumeFrame = nextFrame;
      r.deadline = m_time.Time() + seconds;
      m_waiting.push_back(r.shared_from_this());
      break;
    case Wait::RealTime:
      r.resumeFrame = nextFrame;
      r.deadline = m_time.RealtimeSinceStartup() + seconds;
      m_waiting.push_back(r.shared_from_this());
      break;
    case Wait::EndOfFrame: m_endOfFrame.push_back(r.shared_from_this()); break;
    case Wait::Routine:
    case Wait::Task:
    case Wait::None: break;
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineRecord>& record) {
  std::shared_ptr<RoutineRecord> r = record;  // may be released from owner lists while it runs
  // Resuming a coroutine that is already executing is undefined, so a nested call for a running
  // record returns here.
  if (r->finished || r->running || !r->handle) return;
  r->wait = Wait::None;
  ++r->serial;
  r->running = true;
  try {
    r->handle.resume();
  } catch (...) {
    // Errors of the body are kept by the promise; this catches a failing resumption itself.
    r->handle.promise().m_error = std::current_exception();
    r->stopRequested = true;
  }
  r->running = false;
  // An error that escapes the body also leaves the coroutine done, so it ends here just like a
  // normal return. A stop requested during the segment takes effect now.
  if (r->handle.done() || r->stopRequested) Finish(r);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineRecord>& record) {
  std::shared_ptr<RoutineRecord> r = record;
  if (r->finished) return;
  // Set first, so that a Stop made while the frame is being destroyed returns at once.
  r->finished = true;
  r->wait = Wait::None;
  auto h = std::exchange(r->handle, {});
  // The promise lives inside the frame, so the error has to be copied out before destroy.
  std::exception_ptr error = h ? h.promise().m_error : nullptr;
  std::string where;
  // The log text is put together before the frame is destroyed, while the owner can still be
  // reached; without an owner it falls back to "routine".
  if (Behaviour* owner = r->owner.Get()) {
    auto& list = owner->m_routines;
    if (error)
      where = owner->TypeName() + " routine " + (r->name.empty() ? "" : "'" + r->name + "' ") + "(" +
              owner->GetTransform()->GetPath() + ")";
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
  }
  if (h) h.destroy();
  if (error) LogCaughtException(error, where.empty() ? "routine" : where);
  // Waiters go on whether this routine completed, failed or was stopped. The list is moved out
  // first because resuming them runs arbitrary routine code.
  auto waiters = std::move(r->waiters);
  for (auto& w : waiters)
    if (auto waiter = w.lock(); waiter && !waiter->finished && waiter->wait == Wait::Routine) Resume(waiter);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineRecord>& record) {
  if (!record || record->finished) return;
  if (record->running) {
    // A running frame must not be destroyed. A routine that stops itself therefore continues to
    // its next suspension or return, and Resume then finishes it.
    record->stopRequested = true;  // ends when its current segment returns
    return;
  }
  Finish(record);
}

void RoutineScheduler::Stop(const RoutineHandle& routine) { Stop(routine.m_record.lock()); }

void RoutineScheduler::StopAll(Behaviour& owner) {
  // A copy, because Finish erases from the owner's list. A parent is listed before the children it
  // started, so it is already finished when they end and is not resumed by them.
  auto list = owner.m_routines;
  for (auto& r : list) Stop(r);
}

void RoutineScheduler::StopNamed(Behaviour& owner, const std::string& name) {
  auto list = owner.m_routines;
  for (auto& r : list)
    if (r->name == name) Stop(r);
}

size_t RoutineScheduler::WaitingCount() const {
  // Routines waiting on a task or on another routine are in neither queue and are not counted.
  size_t n = 0;
  for (auto* list : {&m_waiting, &m_endOfFrame})
    for (auto& r : *list) n += r->finished ? 0 : 1;
  return n;
}

bool RoutineScheduler::IsDue(const RoutineRecord& r) const {
  if (m_time.FrameCount() < r.resumeFrame) return false;
  switch (r.wait) {
    case Wait::Frame: return true;
    case Wait::GameTime: return m_time.Time() + kTimeEpsilon >= r.deadline;
    case Wait::RealTime: return m_time.RealtimeSinceStartup() + kTimeEpsilon >= r.deadline;
    default: return false;
  }
}

void RoutineScheduler::RunDue() {
  if (m_waiting.empty()) return;
  std::vector<std::shared_ptr<RoutineRecord>> list;
  // Swapping first lets Suspend append to an empty queue during the loop, so a routine that waits
  // for the next frame again runs once per pass.
  list.swap(m_waiting);
  std::vector<std::shared_ptr<RoutineRecord>> keep;
  for (auto& r : list) {
    // A routine stopped by an earlier one in this same pass is dropped here.
    if (r->finished || r->running) continue;
    if (r->wait != Wait::Frame && r->wait != Wait::GameTime && r->wait != Wait::RealTime) continue;
    if (IsDue(*r))
      Resume(r);
    else
      keep.push_back(r);
  }
  // Waits begun during this pass come after the ones that were already waiting.
  keep.insert(keep.end(), m_waiting.begin(), m_waiting.end());
  m_waiting.swap(keep);
}

void RoutineScheduler::RunEndOfFrame() {
  if (m_endOfFrame.empty()) return;
  std::vector<std::shared_ptr<RoutineRecord>> list;
  // A routine that waits for the end of frame again during this pass goes into the fresh queue and
  // runs at the next call, not in this loop.
  list.swap(m_endOfFrame);
  for (auto& r : list)
    if (!r->finished && !r->running && r->wait == Wait::EndOfFrame) Resume(r);
}

}  // namespace Platform
