#include "startup/JsEntry.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "devtools/WynLorrikClient.h"
#include "network/AppClientOwners.h"
#include "network/CAppClient.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/script/ScriptEnv.h"
#include "platform/uikit/PointerEventData.h"
#include "startup/FileExtension.h"
#include "startup/GuardedStep.h"
#include "startup/JavascriptLoader.h"
#include "startup/LoadingView.h"
#include "startup/StartupStatus.h"
#include "startup/UsingDelegate.h"
#include "ui/ResourceConfigManager.h"

namespace {

// Seconds since start-up as the log lines show them: the shortest text that reads back as the float.
std::string Now() {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof(text), Platform::Time::RealtimeSinceStartup());
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// The environment's debugger wait as a task: completes when a debugger attaches, fails when the wait
// fails (no debugger endpoint). A wait that the host's own teardown ends (`hostGone` set before it
// disposes the environment) completes neither way: nobody is left to wait for it, and no error is
// worth a log line.
Platform::Task<void> DebuggerAttached(Platform::ScriptEnv& env, std::shared_ptr<const bool> hostGone) {
  Platform::TaskCompletionSource<void> done;
  std::shared_ptr<Platform::DebuggerWait> wait = env.WaitDebuggerAsync();
  wait->OnDone([done, wait = wait.get(), hostGone](Platform::DebuggerWait::State state) mutable {
    if (*hostGone) return;
    if (state != Platform::DebuggerWait::State::Failed) {
      done.TrySetResult();
      return;
    }
    done.TrySetException(std::make_exception_ptr(std::runtime_error("debugger wait failed: " + wait->Error())));
  });
  return done.GetTask();
}

using Startup::Guarded;

}  // namespace

JsEntry::~JsEntry() = default;

void JsEntry::SetStart() {
  if (m_IsStart) {
    Platform::Log::Warning("[JsEntry] SetStart called again; ignored");
    return;
  }
  StartCoroutine(StartRoutine());
}

Platform::Routine JsEntry::StartRoutine() {
  m_IsStart = true;
  // Any error ends the routine at its step, in the log with its message and stack; the view keeps
  // its last state and nothing is retried. The host program learns of it through StartupStatus.
  const char* step = "start";
  try {
    Platform::GameObject* viewObject = Platform::GameObject::Find("LoginLoadingView");
    LoadingView* view = viewObject ? viewObject->GetComponent<LoadingView>() : nullptr;
    if (!view) throw std::runtime_error("no LoadingView on an object \"LoginLoadingView\"");
    m_LoadingView = Platform::Handle<LoadingView>(view);

    step = "resource version";
    const std::string data = Platform::Application::PersistentDataPath();
    view->SetVersion(Utils::FileExtension::ReadAllText(data + "/res/res_version.txt"));

    view->SetTips("正在进入游戏");
    view->UpdateProgress("正在加载场景...", 0);
    view->SetFastProgress("正在加载场景...", 0.9f);

    step = "InitJavascriptLoader";
    Platform::Log::Info("[JsEntry] InitJavascriptLoader Start " + Now());
    m_JavascriptLoader = std::make_shared<JavascriptUtils::JavascriptLoader>(data + "/res/javascript");
    co_await m_JavascriptLoader->LoadRootFiles();
    Platform::Log::Info("[JsEntry] InitJavascriptLoader End " + Now());

    step = "InitJsEnv";
    Platform::Log::Info("[JsEntry] InitJsEnv " + Now());
    Platform::ScriptEnvOptions options;
    options.debugPort = debugPort;
    options.name = "main";
    // V8's code cache of the modules, outside the script tree: a second start skips their compile.
    options.codeCacheDir = data + "/cache/scripts";
    jsEnv = std::make_shared<Platform::ScriptEnv>(m_JavascriptLoader, std::move(options));
    if (waitDebug) {
      // Said out loud: a wait with no debugger in sight looks like a hang otherwise. When the port could
      // not be opened there is nothing to wait for (the wait fails at once), and the line says so.
      if (jsEnv->DebugPort() < 0)
        Platform::Log::Warning("[JsEntry] cannot wait for a debugger: none listens on port " +
                               std::to_string(debugPort));
      else
        Platform::Log::Info("[JsEntry] waiting for a debugger on 127.0.0.1:" + std::to_string(jsEnv->DebugPort()) +
                            (waitDebugTime <= 0 ? std::string(" without a time limit")
                                                : " for up to " + std::to_string(waitDebugTime) + " s"));
      Platform::Task<void> attached = DebuggerAttached(*jsEnv, m_hostGone);
      if (waitDebugTime <= 0) {
        co_await attached;
      } else {
        std::vector<Platform::Task<void>> either;
        either.push_back(attached);
        either.push_back(Platform::Delay(waitDebugTime));
        co_await Platform::WhenAny(std::move(either));
        (void)attached.GetError();  // with a limit, the wait's outcome is not examined
      }
    }

    step = "UsingDelegate";
    UsingDelegate();
    step = "UsingAction";
    UsingAction();

    step = "application client";
    m_AppClient = GameApp::Engine::AppClientOwners::Make();
    GameApp::Engine::CAppClient::IsRunning = true;
    m_AppClient->Init();

    step = "RunJs";
    Platform::Log::Info("[JsEntry] RunJs Start " + Now());
    for (const std::string module : {"addons/protobuf-app.js", "addons/reflect-metadata.js"}) {
      Platform::Log::Info("[JsEntry] RunJs:" + module + Now());  // the time follows the path directly
      jsEnv->ExecuteModule(module);
    }
    auto mainEntry = jsEnv->ExecuteModule<std::function<void(JsEntry*)>>("JavaScript/main-entry.mjs", "mainEntry");
    if (!mainEntry) throw std::runtime_error("JavaScript/main-entry.mjs has no export mainEntry");
    mainEntry(this);
    view = m_LoadingView.Get();
    if (!view) throw std::runtime_error("the loading view is gone");
    view->UpdateProgress("正在加载场景...", 1);
    Platform::Log::Info("[JsEntry] RunJs End " + Now());

    m_JavascriptLoader->ClearCacheFiles();
  } catch (...) {
    Startup::StartupStatus::StopOnError(std::current_exception(), std::string("[JsEntry] start stopped at ") + step);
  }
}

void JsEntry::UsingDelegate() {
  std::function<void(JsEntry*)> autoUsing = Startup::FindAutoUsing(*jsEnv);
  if (autoUsing) autoUsing(this);
}

void JsEntry::UsingAction() {
  jsEnv->RegisterShape<void(int32_t)>();
  jsEnv->RegisterShape<void(bool)>();
  jsEnv->RegisterShape<void(float)>();
  jsEnv->RegisterShape<void(int32_t, Platform::ScriptBytes)>();
  jsEnv->RegisterShape<void(uint16_t, Platform::ScriptArray)>();
  jsEnv->RegisterShape<void(Platform::PointerButton)>();
  jsEnv->RegisterShape<float()>();
}

void JsEntry::Update() {
  if (!m_IsStart) return;
  // Each step has its own catch: a throwing script callback stops neither the tick nor the pump.
  if (JsUpdate) Guarded([&] { JsUpdate(); });
  if (jsEnv) Guarded([&] { jsEnv->Tick(); });
  if (GameApp::Engine::CAppClient::Inst) Guarded([] { GameApp::Engine::CAppClient::Inst->Update(); });
  if (UpdateTestClient) Guarded([] { ProtoEditor::Client::WynLorrikClient::GetInstance()->UpdateSend(); });
}

void JsEntry::OnApplicationPause(bool paused) {
  if (JsApplicationPause) JsApplicationPause(paused);
}

void JsEntry::OnApplicationFocus(bool focused) {
  if (JsApplicationFocus) JsApplicationFocus(focused);
}

void JsEntry::OnApplicationQuit() {
  if (JsQuit) JsQuit();
}

void JsEntry::LowMemoryNotification() { Platform::Log::Info("LowMemoryNotification"); }

// The host's C++ heap has no collector; the log line is what remains of a full collection.
void JsEntry::HostGC() { Platform::Log::Info("HostGC"); }

void JsEntry::SetErrorCallback(std::function<void(std::string)>) {}

void JsEntry::OnDestroy() {
  if (JsDestroy) {
    auto destroy = std::move(JsDestroy);
    JsDestroy = nullptr;
    Guarded([&] { destroy(); });
  }
  JsUpdate = nullptr;
  JsApplicationFocus = nullptr;
  JsApplicationPause = nullptr;
  if (m_JavascriptLoader) m_JavascriptLoader->DestroyClear();
  ResourceConfigManager::instance()->Clear();
  *m_hostGone = true;
  if (jsEnv) {
    jsEnv->Dispose();
    jsEnv = nullptr;
  }
  GameApp::Engine::CAppClient::IsRunning = false;
}
