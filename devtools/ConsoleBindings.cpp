#include "devtools/ConsoleBindings.h"

#include "devtools/QXConsole.h"
#include "devtools/QXConsoleConnect.h"
#include "devtools/QXConsolePanelItem.h"
#include "devtools/QXConsoleLog.h"
#include "devtools/QXConsoleRemote.h"
#include "platform/engine/ScriptValue.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"

namespace {

using namespace QX::Game::Tool;

void BindQXConsoleLog(Platform::Binder& b) {
  b.Enum<LogType>("QX.Game.Tool.LogType")
      .Value("Error", LogType::Error)
      .Value("Assert", LogType::Assert)
      .Value("Warning", LogType::Warning)
      .Value("Log", LogType::Log)
      .Value("Exception", LogType::Exception);
  using LogData = QXConsoleLog::LogData;
  b.Class<LogData>("QX.Game.Tool.QXConsoleLog.LogData")
      .Constructor<>()
      .Field("Type", &LogData::Type)
      .Field("LogStr", &LogData::LogStr)
      .Field("Stack", &LogData::Stack)
      .Field("Str", &LogData::Str);
  Platform::BindComponent<QXConsoleLog>(b, "QX.Game.Tool.QXConsoleLog")
      .ReadonlyProperty("m_LogList",
                        [](const QXConsoleLog& l) { return std::vector<LogData>(l.m_LogList.begin(), l.m_LogList.end()); })
      .ReadonlyField("m_LogFilePath", &QXConsoleLog::m_LogFilePath)
      .Field("m_OutputIndex", &QXConsoleLog::m_OutputIndex)
      .Field("m_OutputFilter", &QXConsoleLog::m_OutputFilter)
      .Field("m_OutputFrameCount", &QXConsoleLog::m_OutputFrameCount)
      .Field("m_OutputCallback", &QXConsoleLog::m_OutputCallback)
      .Field("m_WriteFileIndex", &QXConsoleLog::m_WriteFileIndex)
      .Field("m_MaxLogCount", &QXConsoleLog::m_MaxLogCount)
      .Method("HandleLog", &QXConsoleLog::HandleLog)
      .Method("SetOutput", &QXConsoleLog::SetOutput)
      .Method("ClearOutput", &QXConsoleLog::ClearOutput)
      .Method("OutputLog", &QXConsoleLog::OutputLog)
      .Method("SaveFile", &QXConsoleLog::SaveFile)
      .Method("ShareLogFile", &QXConsoleLog::ShareLogFile);
}

Platform::ScriptBytes ToScript(const std::vector<uint8_t>& bytes) { return Platform::ScriptBytes(bytes); }
std::vector<uint8_t> FromScript(const Platform::ScriptBytes& bytes) {
  return std::vector<uint8_t>(bytes.Bytes(), bytes.Bytes() + bytes.Size());
}

void BindMirror(Platform::Binder& b) {
  b.Class<MirrorTcpClient>("QX.Game.Tool.MirrorTcpClient")
      .ReadonlyProperty("Connected", &MirrorTcpClient::Connected)
      .ReadonlyProperty("SentFrames", &MirrorTcpClient::SentFrames)
      .ReadonlyProperty("DroppedFrames", &MirrorTcpClient::DroppedFrames);
  b.Class<MirrorTcpServer>("QX.Game.Tool.MirrorTcpServer")
      .ReadonlyProperty("Port", &MirrorTcpServer::Port)
      .ReadonlyProperty("Listening", &MirrorTcpServer::Listening)
      .ReadonlyProperty("ClientConnected", &MirrorTcpServer::ClientConnected);

  Platform::BindComponent<QXConsoleConnect>(b, "QX.Game.Tool.QXConsoleConnect")
      .Field("EventCallback", &QXConsoleConnect::EventCallback)
      .Field("m_ShotDiffTime", &QXConsoleConnect::m_ShotDiffTime)
      .Field("m_ShotTime", &QXConsoleConnect::m_ShotTime)
      .Field("m_ScreenRect", &QXConsoleConnect::m_ScreenRect)
      .Field("m_ScreenShot", &QXConsoleConnect::m_ScreenShot)
      .ReadonlyProperty("m_ScreenWidthHeightBytes",
                        [](const QXConsoleConnect& c) { return ToScript(c.m_ScreenWidthHeightBytes); })
      .ReadonlyProperty("m_ScreenShotBytes", [](const QXConsoleConnect& c) { return ToScript(c.m_ScreenShotBytes); })
      .ReadonlyProperty("m_IsStart", &QXConsoleConnect::GetIsStart)
      .ReadonlyField("m_TcpClient", &QXConsoleConnect::m_TcpClient)
      .ReadonlyProperty("m_GZipMemoryStream",
                        [](const QXConsoleConnect& c) { return ToScript(c.m_GZipMemoryStream); })
      .Field("m_ScreenWidth", &QXConsoleConnect::m_ScreenWidth)
      .Field("m_DefaultScreenResolution", &QXConsoleConnect::m_DefaultScreenResolution)
      .Field("m_MaxQueuedShots", &QXConsoleConnect::m_MaxQueuedShots)
      .Method("SetStart", &QXConsoleConnect::SetStart)
      .Method("Send", [](QXConsoleConnect& c, int32_t id, const Platform::ScriptBytes& bytes) { c.Send(id, FromScript(bytes)); })
      .Method("UpdateScreenShot", &QXConsoleConnect::UpdateScreenShot)
      .Method("ScreenShot", [](QXConsoleConnect& c) { return c.StartCoroutine(c.ScreenShot()); })
      .Method("Clear", &QXConsoleConnect::Clear);

  Platform::BindComponent<QXConsoleRemote>(b, "QX.Game.Tool.QXConsoleRemote")
      .Property(
          "m_RawImage", [](const QXConsoleRemote& r) { return r.m_RawImage.Get(); },
          [](QXConsoleRemote& r, Platform::RawImage* image) { r.m_RawImage = image; })
      .Property(
          "m_Text", [](const QXConsoleRemote& r) { return r.m_Text.Get(); },
          [](QXConsoleRemote& r, Platform::Text* text) { r.m_Text = text; })
      .Field("EventCallback", &QXConsoleRemote::EventCallback)
      .ReadonlyField("m_TcpListener", &QXConsoleRemote::m_TcpListener)
      .Field("m_ScreenRect", &QXConsoleRemote::m_ScreenRect)
      .Field("m_ScreenShot", &QXConsoleRemote::m_ScreenShot)
      .Field("m_MaxRead", &QXConsoleRemote::m_MaxRead)
      .ReadonlyProperty("m_ScreenShotBytes", [](const QXConsoleRemote& r) { return ToScript(r.m_ScreenShotBytes); })
      .Field("m_BindAddress", &QXConsoleRemote::m_BindAddress)
      .Field("m_MaxQueuedShots", &QXConsoleRemote::m_MaxQueuedShots)
      .Method("SetStart", &QXConsoleRemote::SetStart)
      .Method("HandleMessage",
              [](QXConsoleRemote& r, const Platform::ScriptBytes& m) { r.HandleMessage(FromScript(m)); })
      .Method("HandleScreenRect",
              [](QXConsoleRemote& r, const Platform::ScriptBytes& p) { r.HandleScreenRect(FromScript(p)); })
      .Method("HandleScreenShot",
              [](QXConsoleRemote& r, const Platform::ScriptBytes& p) { r.HandleScreenShot(FromScript(p)); })
      .Method("Clear", &QXConsoleRemote::Clear);
}

template <class T>
auto HandleProperty(Platform::Handle<T> QXConsole::*member) {
  return std::make_pair([member](const QXConsole& c) { return (c.*member).Get(); },
                        [member](QXConsole& c, T* value) { c.*member = value; });
}

void BindPanel(Platform::Binder& b) {
  b.Enum<QXConsoleTextType>("QX.Game.Tool.QXConsoleTextType")
      .Value("Null", QXConsoleTextType::Null)
      .Value("Input", QXConsoleTextType::Input)
      .Value("Output", QXConsoleTextType::Output);
  b.Class<QXConsoleTextData>("QX.Game.Tool.QXConsoleTextData")
      .Constructor<>()
      .Field("Type", &QXConsoleTextData::Type)
      .Field("Text", &QXConsoleTextData::Text)
      .Field("TextColor", &QXConsoleTextData::TextColor)
      .Field("LineCount", &QXConsoleTextData::LineCount);

  Platform::BindComponent<QXConsolePanelItem>(b, "QX.Game.Tool.QXConsolePanelItem")
      .Property(
          "m_Bg", [](const QXConsolePanelItem& i) { return i.m_Bg.Get(); },
          [](QXConsolePanelItem& i, Platform::Image* v) { i.m_Bg = v; })
      .Property(
          "m_Button", [](const QXConsolePanelItem& i) { return i.m_Button.Get(); },
          [](QXConsolePanelItem& i, Platform::Button* v) { i.m_Button = v; })
      .Property(
          "m_PreText", [](const QXConsolePanelItem& i) { return i.m_PreText.Get(); },
          [](QXConsolePanelItem& i, Platform::Text* v) { i.m_PreText = v; })
      .Property(
          "m_Text", [](const QXConsolePanelItem& i) { return i.m_Text.Get(); },
          [](QXConsolePanelItem& i, Platform::Text* v) { i.m_Text = v; })
      .Field("m_Color1", &QXConsolePanelItem::m_Color1)
      .Field("m_Color2", &QXConsolePanelItem::m_Color2)
      .ReadonlyProperty("rectTransform", [](const QXConsolePanelItem& i) { return i.rectTransform.Get(); })
      .ReadonlyProperty("m_TextRectTransform", [](const QXConsolePanelItem& i) { return i.m_TextRectTransform.Get(); })
      .Field("m_TextData", &QXConsolePanelItem::m_TextData)
      .Property("LineHeight", &QXConsolePanelItem::GetLineHeight, &QXConsolePanelItem::SetLineHeight)
      .Property("Padding", &QXConsolePanelItem::GetPadding, &QXConsolePanelItem::SetPadding)
      .Field("m_ClickTime", &QXConsolePanelItem::m_ClickTime)
      .Method("Init", &QXConsolePanelItem::Init)
      .Method("OnClick", &QXConsolePanelItem::OnClick)
      .Method("DoLayout", [](QXConsolePanelItem& i) { return i.StartCoroutine(i.DoLayout()); });

  Platform::BindComponent<QXConsolePanel>(b, "QX.Game.Tool.QXConsolePanel")
      .Property(
          "m_CloseBtn", [](const QXConsolePanel& p) { return p.m_CloseBtn.Get(); },
          [](QXConsolePanel& p, Platform::Button* v) { p.m_CloseBtn = v; })
      .Property(
          "m_ScrollRect", [](const QXConsolePanel& p) { return p.m_ScrollRect.Get(); },
          [](QXConsolePanel& p, Platform::ScrollRect* v) { p.m_ScrollRect = v; })
      .Property(
          "m_InputField", [](const QXConsolePanel& p) { return p.m_InputField.Get(); },
          [](QXConsolePanel& p, Platform::InputField* v) { p.m_InputField = v; })
      .Property(
          "m_SendBtn", [](const QXConsolePanel& p) { return p.m_SendBtn.Get(); },
          [](QXConsolePanel& p, Platform::Button* v) { p.m_SendBtn = v; })
      .Field("m_ItemPrefab", &QXConsolePanel::m_ItemPrefab)
      .Field("CloseCallback", &QXConsolePanel::CloseCallback)
      .Field("InputCallback", &QXConsolePanel::InputCallback)
      .ReadonlyField("m_Datas", &QXConsolePanel::m_Datas)
      .ReadonlyProperty("m_ItemPool",
                        [](const QXConsolePanel& p) {
                          std::vector<QXConsolePanelItem*> out;
                          for (const auto& h : p.m_ItemPool) out.push_back(h.Get());
                          return out;
                        })
      .ReadonlyProperty("m_FilledIds",
                        [](const QXConsolePanel& p) {
                          std::map<int32_t, QXConsolePanelItem*> out;
                          for (const auto& [i, h] : p.m_FilledIds) out[i] = h.Get();
                          return out;
                        })
      .ReadonlyProperty("m_VisibleRange",
                        [](const QXConsolePanel& p) {
                          return std::vector<int32_t>{p.m_VisibleRange.first, p.m_VisibleRange.last};
                        })
      .ReadonlyField("m_ItemHeights", &QXConsolePanel::m_ItemHeights)
      .ReadonlyField("m_ItemPosY", &QXConsolePanel::m_ItemPosY)
      .Field("m_IsScrollEnd", &QXConsolePanel::m_IsScrollEnd)
      .ReadonlyField("m_ScrollHeight", &QXConsolePanel::m_ScrollHeight)
      .ReadonlyField("m_ItemPadding", &QXConsolePanel::m_ItemPadding)
      .ReadonlyField("m_ItemLineHeight", &QXConsolePanel::m_ItemLineHeight)
      .Method("AddText", &QXConsolePanel::AddText)
      .Method("Clear", &QXConsolePanel::Clear)
      .Method("OnInputSend", &QXConsolePanel::OnInputSend)
      .Method("OnEndEdit", &QXConsolePanel::OnEndEdit)
      .Method("OnCloseBtnClick", &QXConsolePanel::OnCloseBtnClick)
      .Method("OnScrollDrag", &QXConsolePanel::OnScrollDrag)
      .Method("OnScrollDragEnd", &QXConsolePanel::OnScrollDragEnd)
      .Method("GetItem", &QXConsolePanel::GetItem)
      .Method("RecycleNode", &QXConsolePanel::RecycleNode)
      .Method("GetVisibleRange", [](const QXConsolePanel& p) {
        const QXConsolePanel::Range r = p.GetVisibleRange();
        return std::vector<int32_t>{r.first, r.last};
      });
}

void BindConsole(Platform::Binder& b) {
  Platform::BindComponent<QXConsoleDragBtn>(b, "QX.Game.Tool.QXConsoleDragBtn")
      .ReadonlyProperty("m_RectTransform", [](const QXConsoleDragBtn& d) { return d.m_RectTransform.Get(); })
      .Field("m_LastMousePosition", &QXConsoleDragBtn::m_LastMousePosition)
      .Field("m_PointerDownMousePosition", &QXConsoleDragBtn::m_PointerDownMousePosition)
      .Field("ClickCallback", &QXConsoleDragBtn::ClickCallback)
      .Method("OnDrag", &QXConsoleDragBtn::OnDrag)
      .Method("OnEndDrag", &QXConsoleDragBtn::OnEndDrag)
      .Method("OnPointerDown", &QXConsoleDragBtn::OnPointerDown)
      .Method("OnPointerUp", &QXConsoleDragBtn::OnPointerUp);
  Platform::BindComponent<QXConsoleFPSCounter>(b, "QX.Game.Tool.QXConsoleFPSCounter")
      .Field("m_CurrentFrameRate", &QXConsoleFPSCounter::m_CurrentFrameRate)
      .Field("m_IsShowFps", &QXConsoleFPSCounter::m_IsShowFps)
      .Field("m_UpdateRate", &QXConsoleFPSCounter::m_UpdateRate)
      .Field("m_Accum", &QXConsoleFPSCounter::m_Accum)
      .Field("m_Frames", &QXConsoleFPSCounter::m_Frames)
      .Field("m_Timeleft", &QXConsoleFPSCounter::m_Timeleft)
      .Method("ShowFps", &QXConsoleFPSCounter::ShowFps);

  auto [dragGet, dragSet] = HandleProperty(&QXConsole::m_DragBtn);
  auto [panelGet, panelSet] = HandleProperty(&QXConsole::m_Panel);
  auto [logGet, logSet] = HandleProperty(&QXConsole::m_Log);
  auto [fpsGet, fpsSet] = HandleProperty(&QXConsole::m_FPSCounter);
  auto [connectGet, connectSet] = HandleProperty(&QXConsole::m_Connect);
  auto [remoteGet, remoteSet] = HandleProperty(&QXConsole::m_Remote);
  Platform::BindComponent<QXConsole>(b, "QX.Game.Tool.QXConsole")
      .Property("m_DragBtn", dragGet, dragSet)
      .Property("m_Panel", panelGet, panelSet)
      .Property("m_Log", logGet, logSet)
      .Property("m_FPSCounter", fpsGet, fpsSet)
      .Property("m_Connect", connectGet, connectSet)
      .Property("m_Remote", remoteGet, remoteSet)
      .ReadonlyField("m_HelpStr", &QXConsole::m_HelpStr)
      .ReadonlyProperty("m_CommandFunctions",
                        [](const QXConsole& c) {
                          std::vector<std::string> names;
                          for (const auto& [name, handler] : c.m_CommandFunctions) names.push_back(name);
                          return names;
                        })
      .ReadonlyStaticProperty("m_JsEnv", [] { return QXConsole::m_JsEnv.lock(); })
      .Field("m_IsJsMode", &QXConsole::m_IsJsMode)
      .StaticMethod("Init", [](Platform::ScriptEnv* env) {
        QXConsole::Init(env ? std::static_pointer_cast<Platform::ScriptEnv>(env->shared_from_this()) : nullptr);
      })
      .Method("OnPanelOpen", &QXConsole::OnPanelOpen)
      .Method("OnPanelClose", &QXConsole::OnPanelClose)
      .Method("OnPanelInput", &QXConsole::OnPanelInput)
      .Method("HandleCommand", &QXConsole::HandleCommand)
      .Method("ExecuteJs", &QXConsole::ExecuteJs)
      .Method("OutputLog", &QXConsole::OutputLog)
      .Method("HandleLogCommand", &QXConsole::HandleLogCommand)
      .Method("HandleHelpCommand", &QXConsole::HandleHelpCommand)
      .Method("HandleRestartCommand", &QXConsole::HandleRestartCommand)
      .Method("HandleClearCommand", &QXConsole::HandleClearCommand)
      .Method("HandleJsCommand", &QXConsole::HandleJsCommand)
      .Method("HandleFpsCommand", &QXConsole::HandleFpsCommand)
      .Method("HandleConnectCommand", &QXConsole::HandleConnectCommand)
      .Method("HandleRemoteCommand", &QXConsole::HandleRemoteCommand);
}

}  // namespace

void RegisterConsoleBindings(Platform::Binder& binder) {
  BindQXConsoleLog(binder);
  BindMirror(binder);
  BindPanel(binder);
  BindConsole(binder);
}
