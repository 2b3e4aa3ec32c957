#include "devtools/ConsoleBindings.h"

#include "devtools/QXConsoleLog.h"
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

}  // namespace

void RegisterConsoleBindings(Platform::Binder& binder) { BindQXConsoleLog(binder); }
