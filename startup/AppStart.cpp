#include "startup/AppStart.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/BuildSettings.h"
#include "platform/script/ScriptEnv.h"
#include "sdk/CrashReportSdk.h"
#include "sdk/PJDataManager.h"
#include "platform/engine/DataFile.h"
#include "startup/FileExtension.h"
#include "startup/GuardedStep.h"
#include "startup/JsEntry.h"
#include "startup/LoadingView.h"
#include "startup/StartupStatus.h"
#include "startup/UpdateJavaScriptLoader.h"

namespace fs = std::filesystem;

int AppStart::s_seedFailures = 0;

namespace {

using Startup::Guarded;

}  // namespace

AppStart::~AppStart() = default;

void AppStart::Awake() {
  try {
    Create();
  } catch (...) {
    Startup::StartupStatus::StopOnError(std::current_exception(), "[AppStart] creation stopped");
  }
}

void AppStart::Create() {
  m_JsEntry = Platform::Handle<JsEntry>(GetComponent<JsEntry>());
  Platform::GameObject* viewObject = Platform::GameObject::Find("LoginLoadingView");
  LoadingView* view = viewObject ? viewObject->GetComponent<LoadingView>() : nullptr;
  if (!view) throw std::runtime_error("no LoadingView on an object \"LoginLoadingView\"");
  m_LoadingView = Platform::Handle<LoadingView>(view);
  view->ShowVersion(false);
  view->UpdateProgress("初始化数据中…", 1);

  CrashReportSdk::SetQuitAfterReport(false);
  CrashReportSdk::Start(std::string(BuildSettings::CrashReportAppId));
  CrashReportSdk::SetAutoReportLogLevel(Platform::LogLevel::Exception);
  CrashReportSdk::EnableUnhandledErrorHandler(true);

  Platform::Screen::SetSleepTimeout(Platform::SleepTimeout::NeverSleep);
}

void AppStart::Start() {
  const char* step = "InitUpdateJs";
  try {
    PJDataManager::setCustomEvent(100001, "访问登录界面", "", std::nullopt);
    PJDataManager::setCustomEvent(100002, "开始加载资源", "", std::nullopt);
    InitUpdateJs();
    step = "RunUpdateJs";
    RunUpdateJs();
  } catch (...) {
    Startup::StartupStatus::StopOnError(std::current_exception(), std::string("[AppStart] start stopped at ") + step);
  }
}

void AppStart::InitUpdateJs() {
  m_UpdateJsName = "app-update.js";
  m_UpdateJsRootPath = Platform::Application::PersistentDataPath() + "/res/javascript";
  m_UpdateJsPath = m_UpdateJsRootPath + "/" + m_UpdateJsName;
  CheckUpdateJsFile();
  Platform::Log::Info("[AppStart] InitUpdateJs UpdateJsRootPath:" + m_UpdateJsRootPath);
  m_JavaScriptLoader = std::make_shared<UpdateJavaScriptLoader>(m_UpdateJsRootPath);
}

void AppStart::CheckUpdateJsFile() {
  std::error_code ec;
  if (!fs::is_directory(m_UpdateJsRootPath, ec)) {
    fs::create_directories(m_UpdateJsRootPath, ec);
    if (ec) throw std::runtime_error("Could not create folder '" + m_UpdateJsRootPath + "': " + ec.message());
  }
  // The built-in resource, when the package has one, is what the loader runs anyway.
  m_RunsPackageSeed = Platform::Resources::Exists(m_UpdateJsName);
  if (fs::exists(m_UpdateJsPath, ec)) return;  // the persistent copy wins until it is deleted
  const std::string seed = Platform::Application::StreamingAssetsPath() + "/javascript/" + m_UpdateJsName;
  // UTF-8 with a byte-order mark.
  Platform::WriteFileAtomically(m_UpdateJsPath, "\xEF\xBB\xBF" + Utils::FileExtension::ReadAllText(seed));
  m_RunsPackageSeed = true;
}

void AppStart::RunUpdateJs() {
  Platform::ScriptEnvOptions options;
  options.name = "update";  // no debugger
  m_JsEnv = std::make_shared<Platform::ScriptEnv>(m_JavaScriptLoader, std::move(options));
  Platform::Log::Info("[AppStart] RunUpdateJs UpdateJsPath:" + m_UpdateJsPath);
  Platform::Log::Info("[AppStart] RunUpdateJs UpdateJsName:" + m_UpdateJsName);
  std::exception_ptr failure;
  try {
    auto main = m_JsEnv->Eval<std::function<void(AppStart*)>>("require('app-update.js').main", "chunk");
    if (!main) throw std::runtime_error("app-update.js has no export main");
    main(this);
    s_seedFailures = 0;
    return;
  } catch (...) {
    failure = std::current_exception();
  }
  Startup::ErrorText error = Startup::DescribeError(failure);
  Platform::Log::Error("[AppStart] RunUpdateJs Error");
  Platform::Log::Exception(error.message, error.stack);
  std::string what = error.message;
  if (std::string place = error.Place(); !place.empty() && what.find(place) == std::string::npos)
    what += " (" + place + ")";

  std::error_code removed;
  fs::remove(m_UpdateJsPath, removed);
  std::error_code ec;
  if (fs::symlink_status(m_UpdateJsPath, ec).type() != fs::file_type::not_found) {
    // The same script would run again: reloading "Logo" would only loop.
    std::string why = "could not delete '" + m_UpdateJsPath + "'" + (removed ? ": " + removed.message() : "");
    Platform::Log::Error("[AppStart] RunUpdateJs Error: " + why + "; not reloading");
    Startup::StartupStatus::Stop("[AppStart] RunUpdateJs: " + what + "; " + why);
    return;
  }
  s_seedFailures = m_RunsPackageSeed ? s_seedFailures + 1 : 0;
  if (s_seedFailures >= MAX_SEED_FAILURES) {
    Platform::Log::Error("[AppStart] RunUpdateJs Error: the package's own app-update.js failed " +
                         std::to_string(s_seedFailures) + " times in a row; not reloading");
    Startup::StartupStatus::Stop("[AppStart] RunUpdateJs: the package's own app-update.js failed " +
                                 std::to_string(s_seedFailures) + " times in a row: " + what);
    return;
  }
  Platform::SceneManager::LoadScene("Logo");
}

void AppStart::Update() {
  if (JsUpdate) Guarded([&] { JsUpdate(); });
  if (m_JsEnv) Guarded([&] { m_JsEnv->Tick(); });
}

void AppStart::ClearRunUpdateJs() { StartCoroutine(RerunRoutine()); }

Platform::Routine AppStart::RerunRoutine() {
  co_await Platform::WaitForEndOfFrame();
  try {
    if (JsDestroy) JsDestroy();
    if (m_JsEnv) {
      std::shared_ptr<Platform::ScriptEnv> old = std::move(m_JsEnv);
      m_JsEnv = nullptr;  // cleared before the rebuild: nothing ticks the disposed environment
      old->ClearModuleCache();
      old->Dispose();
    }
    RunUpdateJs();
  } catch (...) {
    Startup::StartupStatus::StopOnError(std::current_exception(), "[AppStart] rerun stopped");
  }
}

void AppStart::UpdateComplete() {
  if (m_Completed) {
    Platform::Log::Warning("[AppStart] UpdateComplete called again; ignored");
    return;
  }
  m_Completed = true;
  Platform::Log::Info("[AppStart] UpdateComplete");
  PJDataManager::setCustomEvent(100003, "资源加载完成", "", std::nullopt);
  StartCoroutine(EnterGameRoutine());
}

Platform::Routine AppStart::EnterGameRoutine() {
  co_await Platform::WaitForSeconds(kEnterGameDelaySeconds);
  try {
    LoadingView* view = m_LoadingView.Get();
    if (!view) throw std::runtime_error("the loading view is gone");
    view->UpdateProgress("正在进入游戏", 1);
    JsEntry* entry = m_JsEntry.Get();
    if (!entry) throw std::runtime_error("no JsEntry on the start-up object");
    entry->SetStart();
  } catch (...) {
    Startup::StartupStatus::StopOnError(std::current_exception(), "[AppStart] entering the game stopped");
  }
}

void AppStart::OnDestroy() {
  if (JsDestroy) Guarded([&] { JsDestroy(); });
  if (m_JsEnv) {
    m_JsEnv->Dispose();
    m_JsEnv = nullptr;
  }
}
