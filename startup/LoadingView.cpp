/*
 * Drives the loading screen's widgets from frame time and from calls by its owner. Awake connects
 * the buttons and sets the starting state, then Update counts down the tip timer and moves the
 * animated progress towards its target. SetSlowProgress and SetFastProgress only store a target
 * and a speed; the visible change comes from the next Update. Popup buttons run whichever callback
 * was stored last, and OnDestroy releases the click subscriptions.
 */
#include "startup/LoadingView.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

// Turns an unset scene reference into an exception that names the field, instead of a null
// dereference.
template <class T>
T& Required(T* ref, const char* name) {
  if (!ref) throw std::runtime_error(std::string("LoadingView: ") + name + " is not set");
  return *ref;
}

}  // namespace

void LoadingView::Awake() {
  // The tokens are kept because OnDestroy needs them to remove exactly these subscriptions, whose
  // lambdas hold a raw this.
  m_UpdateAppConfirmToken = Startup::AddClick(m_UpdateAppConfirmBtn, [this] { OnUpdateAppConfirm(); });
  m_UpdateAppCancelToken = Startup::AddClick(m_UpdateAppCancelBtn, [this] { OnUpdateAppCancel(); });
  m_FailConfirmToken = Startup::AddClick(m_FailConfirmBtn, [this] { OnFailConfirm(); });
  Required(m_UpdateAppPopup.Get(), "m_UpdateAppPopup").SetActive(false);
  Required(m_FailPopup.Get(), "m_FailPopup").SetActive(false);
  Startup::SetSliderValue(m_ProgressSlider, 0);
  SelectTip();
}

void LoadingView::OnDestroy() {
  Startup::RemoveClick(m_UpdateAppConfirmBtn, m_UpdateAppConfirmToken);
  Startup::RemoveClick(m_UpdateAppCancelBtn, m_UpdateAppCancelToken);
  Startup::RemoveClick(m_FailConfirmBtn, m_FailConfirmToken);
  m_UpdateAppConfirmBtn = {};
  m_UpdateAppCancelBtn = {};
  m_FailConfirmBtn = {};
}

void LoadingView::Update() {
  const float dt = Platform::Time::DeltaTime();
  m_CurrentTipsTime -= dt;
  if (m_CurrentTipsTime <= 0) SelectTip();
  if (m_IsProgressUpdate) {
    m_Progress += m_ProgressSpeed * dt;
    // Clamps to the target and ends the animation. A target below the current value is met at
    // once, so the bar can jump backwards.
    if (m_Progress >= m_EndProgress) {
      m_Progress = m_EndProgress;
      m_IsProgressUpdate = false;
    }
    // Rounds down, so 0.999 shows 99% and 100% appears only when the value really gets there.
    const float percent = std::floor(m_Progress * 100.0f);
    UpdateProgress(m_ProgressTitle + std::to_string(static_cast<int>(percent)) + "%", m_Progress);
  }
}

void LoadingView::SelectTip() {
  // Without tips the timer is not reset, so Update tries again every frame and a list supplied
  // later shows up on the next one.
  if (!m_Tips || m_Tips->empty()) return;
  // The result indexes the list unchecked, so the upper bound passed here must stay excluded.
  int index = Platform::Random::Range(0, static_cast<int>(m_Tips->size()));
  Startup::SetText(m_TipsText, (*m_Tips)[static_cast<size_t>(index)], "m_TipsText");
  m_CurrentTipsTime = m_TipsDiffTime;
}

void LoadingView::ShowVersion(bool isShow) {
  Platform::GameObject* object = Startup::ObjectOf(m_VersionText);
  Required(object, "m_VersionText").SetActive(isShow);
}

void LoadingView::SetVersion(const std::string& version) {
  Startup::SetText(m_VersionText, "版本号：" + version, "m_VersionText");
}

void LoadingView::SetTips(const std::string&) {}

void LoadingView::SetProgressTips(const std::string& text) { Startup::SetText(m_ProgressText, text, "m_ProgressText"); }

// Leaves m_Progress alone: a running animation overwrites this text and bar on its next Update.
void LoadingView::UpdateProgress(const std::string& progressTips, float progress) {
  Startup::SetText(m_ProgressText, progressTips, "m_ProgressText");
  Startup::SetSliderValue(m_ProgressSlider, progress);
}

// Continues from the current m_Progress and does not restart at zero.
void LoadingView::SetSlowProgress(const std::string& title, float endProgress) {
  m_ProgressTitle = title;
  m_EndProgress = endProgress;
  m_ProgressSpeed = m_SlowProgressSpeed;
  m_IsProgressUpdate = true;
}

void LoadingView::SetFastProgress(const std::string& title, float endProgress) {
  m_ProgressTitle = title;
  m_EndProgress = endProgress;
  m_ProgressSpeed = m_FastProgressSpeed;
  m_IsProgressUpdate = true;
}

void LoadingView::StopProgress() { m_IsProgressUpdate = false; }

// Both callbacks are replaced on every call, also when hiding, so passing nullptr disconnects the
// buttons' effect.
void LoadingView::ShowUpdateAppPopup(bool isShow, Callback confirm, Callback cancel) {
  Required(m_UpdateAppPopup.Get(), "m_UpdateAppPopup").SetActive(isShow);
  m_UpdateAppConfirmCallback = std::move(confirm);
  m_UpdateAppCancelCallback = std::move(cancel);
}

void LoadingView::ShowFailPopup(bool isShow, const std::optional<std::string>& errorMsg, Callback confirm) {
  Required(m_FailPopup.Get(), "m_FailPopup").SetActive(isShow);
  // An absent or empty message keeps the previous text, while the callback below is replaced in
  // any case.
  if (errorMsg && !errorMsg->empty()) Startup::SetText(m_FailDes, *errorMsg, "m_FailDes");
  m_FailConfirmCallback = std::move(confirm);
}

void LoadingView::OnUpdateAppConfirm() {
  if (m_UpdateAppConfirmCallback) m_UpdateAppConfirmCallback();
}

void LoadingView::OnUpdateAppCancel() {
  if (m_UpdateAppCancelCallback) m_UpdateAppCancelCallback();
}

void LoadingView::OnFailConfirm() {
  if (m_FailConfirmCallback) m_FailConfirmCallback();
}
