#include "devtools/ConsoleBindings.h"

#include "devtools/QXConsoleConnect.h"
#include "devtools/QXConsoleLog.h"
#include "devtools/QXConsoleRemote.h"
#include "platform/engine/ScriptValue.h"
#include "platform/script/PlatformBindings.h"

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

}  // namespace

void RegisterConsoleBindings(Platform::Binder& binder) {
  BindQXConsoleLog(binder);
  BindMirror(binder);
}
