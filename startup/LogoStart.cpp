/*
 * Shows the agreement panel or goes straight on to scene "Main", depending on the stored consent.
 * The button handlers move between three panels: agreement, first cancel question and final quit
 * question, with a way back from each of the last two. Only OnAccept writes the consent, and only
 * OnConfirmQuit ends the application. Clicked links arrive by id and open a page on the agreement
 * host.
 */
#include "startup/LogoStart.h"

#include <stdexcept>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/BuildSettings.h"

namespace {

Platform::GameObject& Panel(const Platform::Handle<Platform::GameObject>& panel, const char* name) {
  if (!panel.Get()) throw std::runtime_error(std::string("LogoStart: ") + name + " is not set");
  return *panel.Get();
}

}  // namespace

void LogoStart::Start() {
  // The comparison is exact: "True" or "true " count as no consent and show the panel.
  if (Platform::PlayerPrefs::GetString(AcceptTag) == "true") {
    Panel(protocalPanel, "protocalPanel").SetActive(false);
    Platform::SceneManager::LoadScene("Main");
  } else {
    Panel(protocalPanel, "protocalPanel").SetActive(true);
  }
  // Captures a handle and not this, so a link event that arrives after the component is gone is
  // ignored.
  Startup::AddLinkClick(richText, [handle = Platform::Handle<LogoStart>(this)](const std::string& id) {
    if (LogoStart* self = handle.Get()) self->OnLinkClick(id);
  });
}

// Joins host and path without adding a separator, so the path has to begin with "/".
std::string LogoStart::AgreementUrl(const std::string& path) {
  return "https://" + std::string(BuildSettings::AgreementHost) + path;
}

void LogoStart::OnLinkClick(const std::string& linkId) {
  if (linkId == "1")
    OpenProtocal();
  else if (linkId == "2")
    OpenPartner();
  else if (linkId == "3")
    OpenProtect();
  else if (linkId == "4")
    OpenProtectChildren();
}

void LogoStart::OpenProtocal() { Platform::Application::OpenURL(AgreementUrl("/pvnta/regService.html")); }
void LogoStart::OpenPartner() { Platform::Application::OpenURL(AgreementUrl("/pvnta/privacySDK.html")); }
void LogoStart::OpenProtect() { Platform::Application::OpenURL(AgreementUrl("/pvnta/privacyStatement.html?type=0")); }
void LogoStart::OpenProtectChildren() {
  Platform::Application::OpenURL(AgreementUrl("/pvnta/privacyStatement.html?type=1"));
}

void LogoStart::OnAccept() {
  // Stored before the scene change, so that the next Start finds it and skips the panel.
  Platform::PlayerPrefs::SetString(AcceptTag, "true");
  Platform::SceneManager::LoadScene("Main");
}

void LogoStart::OnCancel() {
  Panel(protocalPanel, "protocalPanel").SetActive(false);
  Panel(cancelPanel, "cancelPanel").SetActive(true);
}

void LogoStart::OnThink() {
  Panel(protocalPanel, "protocalPanel").SetActive(true);
  Panel(cancelPanel, "cancelPanel").SetActive(false);
}

void LogoStart::OnQuit() {
  Panel(cancelPanel, "cancelPanel").SetActive(false);
  Panel(continueCancelPanel, "continueCancelPanel").SetActive(true);
}

// Goes back one step, to the cancel question and not to the agreement itself.
void LogoStart::OnCancelQuit() {
  Panel(cancelPanel, "cancelPanel").SetActive(true);
  Panel(continueCancelPanel, "continueCancelPanel").SetActive(false);
}

void LogoStart::OnConfirmQuit() { Platform::Application::Quit(); }
