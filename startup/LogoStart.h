#pragma once
// The consent scene "Logo": lets the user accept the agreements once, stores the consent under
// "AcceptAllProtocal1" and loads scene "Main"; with the consent stored it loads "Main" at once.
// Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "startup/UiRefs.h"

class LogoStart : public Platform::Behaviour {
 public:
  Platform::Handle<Platform::GameObject> protocalPanel;
  Platform::Handle<Platform::GameObject> cancelPanel;
  Platform::Handle<Platform::GameObject> continueCancelPanel;
  Startup::TextRef txtContent;
  Startup::ButtonRef btnCancel;
  Startup::ButtonRef btnAccept;
  Startup::ClickRichTextRef richText;

  void OnAccept();
  void OnCancel();
  void OnThink();
  void OnQuit();
  void OnCancelQuit();
  void OnConfirmQuit();

  // The link click handler: ids "1" to "4" open their agreement page; other ids do nothing.
  void OnLinkClick(const std::string& linkId);
  static std::string AgreementUrl(const std::string& path);

 protected:
  void Start() override;

 private:
  static constexpr const char* AcceptTag = "AcceptAllProtocal1";
  void OpenProtocal();
  void OpenPartner();
  void OpenProtect();
  void OpenProtectChildren();
};
