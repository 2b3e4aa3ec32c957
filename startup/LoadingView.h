#pragma once
// The loading screen of scene "Main" (on the object "LoginLoadingView"): a progress bar with a text,
// a progress animation towards a target at a slow or a fast speed, a tips line that changes every
// m_TipsDiffTime seconds, a version text, and two popups whose buttons call back into the scripts.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "startup/UiRefs.h"

class LoadingView : public Platform::Behaviour {
 public:
  using Callback = std::function<void()>;

  // References set by the scene.
  Startup::TextRef m_TipsText;
  Startup::TextRef m_ProgressText;
  Startup::SliderRef m_ProgressSlider;
  Startup::TextRef m_VersionText;
  Platform::Handle<Platform::GameObject> m_UpdateAppPopup;
  Startup::ButtonRef m_UpdateAppConfirmBtn;
  Startup::ButtonRef m_UpdateAppCancelBtn;
  Platform::Handle<Platform::GameObject> m_FailPopup;
  Startup::TextRef m_FailDes;
  Startup::ButtonRef m_FailConfirmBtn;
  float m_FastProgressSpeed = 1.0f;
  float m_SlowProgressSpeed = 0.05f;
  std::optional<std::vector<std::string>> m_Tips = std::vector<std::string>();
  float m_TipsDiffTime = 2;

  // The engine runs these three by itself (creation, destruction, every frame); scripts may too.
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ShowVersion(bool isShow);
  void SetVersion(const std::string& version);
  void SetTips(const std::string& tips);  // accepts any text and shows nothing
  void SetProgressTips(const std::string& text);
  void UpdateProgress(const std::string& progressTips, float progress);
  void SetSlowProgress(const std::string& title, float endProgress);
  void SetFastProgress(const std::string& title, float endProgress);
  void StopProgress();
  void ShowUpdateAppPopup(bool isShow, Callback confirm, Callback cancel);
  void ShowFailPopup(bool isShow, const std::optional<std::string>& errorMsg, Callback confirm);

  // State of the animation, for the scripts and tests.
  float Progress() const { return m_Progress; }
  bool IsProgressUpdate() const { return m_IsProgressUpdate; }
  float EndProgress() const { return m_EndProgress; }

 private:
  void SelectTip();
  void OnUpdateAppConfirm();
  void OnUpdateAppCancel();
  void OnFailConfirm();

  Callback m_UpdateAppConfirmCallback;
  Callback m_UpdateAppCancelCallback;
  Callback m_FailConfirmCallback;
  float m_Progress = 0;
  float m_ProgressSpeed = 0;
  std::string m_ProgressTitle;
  float m_EndProgress = 1;
  bool m_IsProgressUpdate = false;
  float m_CurrentTipsTime = 0;
  Startup::ClickToken m_UpdateAppConfirmToken{}, m_UpdateAppCancelToken{}, m_FailConfirmToken{};
};
