// Script bindings of GameApp.Engine.Network: the network thread's manager, the command queues and the
// commands of both sides, the main-thread manager, and the stream and handler interfaces. The two stream
// classes are named (scripts meet them as what the managers hand out) but cannot be made by scripts.
//
// The network thread owns every network-side object: a script (on the main thread) may run a
// network-side command, poll or change a network-side stream, or create a network-side stream only while
// no network thread runs; otherwise the call throws and names the way that is safe (AddCommand).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "network/MessageObjects.h"
#include "network/bindings.h"
#include "network/net/CommandList.h"
#include "network/net/ICommand.h"
#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/net/INetworkStreamParser_NetworkThread.h"
#include "network/net/INetworkStream_MainThread.h"
#include "network/net/INetworkStream_NetworkThread.h"
#include "network/net/NetworkCommands_MainThread.h"
#include "network/net/NetworkCommands_NetworkThread.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/NetworkStream_MainThread.h"
#include "network/net/TCPNetworkStream_NetworkThread.h"
#include "platform/script/Binder.h"

namespace {

using namespace GameApp::Engine;
using namespace GameApp::Engine::Network;
using Common::CBuffer;
using Common::CBufferPtr;

// A command a script made and handed to a queue: the queue runs it once; the script may keep it.
class SharedCommand final : public ICommand {
 public:
  explicit SharedCommand(std::shared_ptr<ICommand> cmd) : m_Cmd(std::move(cmd)) {}
  void Execute() override { m_Cmd->Execute(); }

 private:
  std::shared_ptr<ICommand> m_Cmd;
};

CommandPtr Hand(std::shared_ptr<ICommand> cmd) {
  if (!cmd) throw std::invalid_argument("AddCommand: the command is null");
  return std::make_unique<SharedCommand>(std::move(cmd));
}

void RequireNetworkSide(const char* what) {
  if (NetworkMgr_NetworkThread::Inst().IsThreadRunning())
    throw std::logic_error(std::string(what) +
                           " runs on the network thread while it runs: post a command with "
                           "NetworkMgr_NetworkThread.Inst.AddCommand");
}

bool IsNetworkSide(const ICommand& c) {
  return dynamic_cast<const CreateTCPClient_NetworkThread*>(&c) || dynamic_cast<const Send_NetworkThread*>(&c) ||
         dynamic_cast<const Shutdown_NetworkThread*>(&c) || dynamic_cast<const CloseRecv_NetworkThread*>(&c) ||
         dynamic_cast<const SetNetworkEncryptCipher_NetworkThread*>(&c);
}

template <class S>
S& Checked(S& s, const char* what) {
  if (dynamic_cast<const INetworkStream_NetworkThread*>(&s)) RequireNetworkSide(what);
  return s;
}

void BindCommands(Platform::Binder& b) {
  b.Class<ICommand>("GameApp.Engine.Network.ICommand").Method("Execute", [](ICommand& c) {
    if (IsNetworkSide(c)) RequireNetworkSide("Execute of a network-thread command");
    c.Execute();
  });
  b.Class<CommandList>("GameApp.Engine.Network.CommandList")
      .Constructor<>()
      .Method("AddCommand", [](CommandList& l, std::shared_ptr<ICommand> cmd) { l.AddCommand(Hand(std::move(cmd))); })
      .Method("Execute", [](CommandList& l) { l.Execute(); });

  b.Class<CreateTCPClient_NetworkThread>("GameApp.Engine.Network.CreateTCPClient_NetworkThread")
      .Base<ICommand>()
      .Constructor([](int32_t id, std::string ip, uint16_t port,
                      std::shared_ptr<INetworkStreamParser_NetworkThread> parser) {
        return std::make_shared<CreateTCPClient_NetworkThread>(id, std::move(ip), port, std::move(parser));
      });
  b.Class<Send_NetworkThread>("GameApp.Engine.Network.Send_NetworkThread")
      .Base<ICommand>()
      .Constructor([](int32_t id, CBufferPtr data) { return std::make_shared<Send_NetworkThread>(id, std::move(data)); });
  b.Class<Shutdown_NetworkThread>("GameApp.Engine.Network.Shutdown_NetworkThread").Base<ICommand>().Constructor<int32_t>();
  b.Class<CloseRecv_NetworkThread>("GameApp.Engine.Network.CloseRecv_NetworkThread")
      .Base<ICommand>()
      .Constructor<int32_t>();
  b.Class<SetNetworkEncryptCipher_NetworkThread>("GameApp.Engine.Network.SetNetworkEncryptCipher_NetworkThread")
      .Base<ICommand>()
      .Constructor<int32_t, uint8_t>();

  b.Class<OnConnected_MainThread>("GameApp.Engine.Network.OnConnected_MainThread").Base<ICommand>().Constructor<int32_t>();
  b.Class<OnConnectFailed_MainThread>("GameApp.Engine.Network.OnConnectFailed_MainThread")
      .Base<ICommand>()
      .Constructor<int32_t>();
  b.Class<OnDisconnected_MainThread>("GameApp.Engine.Network.OnDisconnected_MainThread")
      .Base<ICommand>()
      .Constructor<int32_t>();
  b.Class<OnDataReceived_MainThread>("GameApp.Engine.Network.OnDataReceived_MainThread")
      .Base<ICommand>()
      .Constructor([](int32_t id, const RPC::LuaRPC& m) {
        return std::make_shared<OnDataReceived_MainThread>(id, MessageOf(m));
      })
      .Constructor([](int32_t id, std::shared_ptr<RPC::IEngineRpcGas2Gac> m) {
        return std::make_shared<OnDataReceived_MainThread>(id, MessageOf(std::move(m)));
      });
  b.Class<ConnNeedShutDown_MainThread>("GameApp.Engine.Network.ConnNeedShutDown_MainThread")
      .Base<ICommand>()
      .Constructor<int32_t>();
}

void BindStreamInterfaces(Platform::Binder& b) {
  b.Class<INetworkStream>("GameApp.Engine.Network.INetworkStream")
      .Method("GetStreamId", &INetworkStream::GetStreamId)
      .Method("Send", [](INetworkStream& s, CBufferPtr data) { Checked(s, "Send").Send(std::move(data)); })
      .Method("Shutdown", [](INetworkStream& s) { Checked(s, "Shutdown").Shutdown(); })
      .Method("CloseRecv", [](INetworkStream& s) { Checked(s, "CloseRecv").CloseRecv(); })
      .Method("SetNetworkEncryptCipher",
              [](INetworkStream& s, uint8_t c) { Checked(s, "SetNetworkEncryptCipher").SetNetworkEncryptCipher(c); })
      .Method("DropSend", [](INetworkStream& s, bool drop) { Checked(s, "DropSend").DropSend(drop); })
      .Method("IsSendClosed", [](const INetworkStream& s) { return Checked(s, "IsSendClosed").IsSendClosed(); })
      .Method("IsRecClosed", [](const INetworkStream& s) { return Checked(s, "IsRecClosed").IsRecClosed(); });
  b.Class<INetworkStream_NetworkThread>("GameApp.Engine.Network.INetworkStream_NetworkThread")
      .Base<INetworkStream>()
      .Method("Poll", [](INetworkStream_NetworkThread& s) { return Checked(s, "Poll").Poll(); })
      // Read under the manager's table lock, as every main-thread endpoint read is.
      .Method("GetLocalEndPointStr",
              [](const INetworkStream_NetworkThread& s) {
                return NetworkMgr_NetworkThread::Inst().GetEndPointStr(s.GetStreamId(), false);
              })
      .Method("GetRemoteEndPointStr", [](const INetworkStream_NetworkThread& s) {
        return NetworkMgr_NetworkThread::Inst().GetEndPointStr(s.GetStreamId(), true);
      });
  b.Class<INetworkStreamParser_NetworkThread>("GameApp.Engine.Network.INetworkStreamParser_NetworkThread")
      .Method("RPCParser",
              [](INetworkStreamParser_NetworkThread& p, CBuffer& buffer) -> std::optional<Platform::ScriptArray> {
                std::optional<NetworkMessageList> list = p.RPCParser(buffer);
                if (!list) return std::nullopt;
                Platform::ScriptArray out;
                for (NetworkMessage& m : *list) out.push_back(ScriptValueOf(m));
                return out;
              });
  b.Class<INetworkStream_MainThread>("GameApp.Engine.Network.INetworkStream_MainThread")
      .Base<INetworkStream>()
      .Method("OnConnected", &INetworkStream_MainThread::OnConnected)
      .Method("OnConnectFailed", &INetworkStream_MainThread::OnConnectFailed)
      .Method("OnDisconnected", &INetworkStream_MainThread::OnDisconnected)
      .Method("OnDataReceived", [](INetworkStream_MainThread& s, const RPC::LuaRPC& m) { s.OnDataReceived(MessageOf(m)); })
      .Method("OnDataReceived", [](INetworkStream_MainThread& s, std::shared_ptr<RPC::IEngineRpcGas2Gac> m) {
        s.OnDataReceived(MessageOf(std::move(m)));
      });
  b.Class<INetworkStreamHandler_MainThread>("GameApp.Engine.Network.INetworkStreamHandler_MainThread")
      .Method("OnConnected", &INetworkStreamHandler_MainThread::OnConnected)
      .Method("OnConnectFailed", &INetworkStreamHandler_MainThread::OnConnectFailed)
      .Method("OnDisconnected", &INetworkStreamHandler_MainThread::OnDisconnected)
      .Method("OnDataReceived",
              [](INetworkStreamHandler_MainThread& h, INetworkStream& s, const RPC::LuaRPC& m) {
                h.OnDataReceived(s, MessageOf(m));
              })
      .Method("OnDataReceived", [](INetworkStreamHandler_MainThread& h, INetworkStream& s,
                                   std::shared_ptr<RPC::IEngineRpcGas2Gac> m) { h.OnDataReceived(s, MessageOf(std::move(m))); });

  b.Class<NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread>("GameApp.Engine.Network.TCPNetworkStream_NetworkThread")
      .Base<INetworkStream_NetworkThread>();
  b.Class<NetworkMgr_MainThread::NetworkStream_MainThread>("GameApp.Engine.Network.NetworkStream_MainThread")
      .Base<INetworkStream_MainThread>();
}

void BindManagers(Platform::Binder& b) {
  b.Class<NetworkMgr_NetworkThread>("GameApp.Engine.Network.NetworkMgr_NetworkThread")
      .StaticLifetime()
      .Constructor<>()
      .ReadonlyStaticProperty("Inst", [] { return &NetworkMgr_NetworkThread::Inst(); })
      .Method("Start", &NetworkMgr_NetworkThread::Start)
      .Method("Clear", &NetworkMgr_NetworkThread::Clear)
      .Method("AddCommand",
              [](NetworkMgr_NetworkThread& m, std::shared_ptr<ICommand> cmd) { m.AddCommand(Hand(std::move(cmd))); })
      .Method("CreateTCPClient",
              [](NetworkMgr_NetworkThread& m, int32_t id, const std::string& ip, uint16_t port,
                 std::shared_ptr<INetworkStreamParser_NetworkThread> parser) {
                RequireNetworkSide("CreateTCPClient");
                return m.CreateTCPClient(id, ip, port, std::move(parser));
              })
      .Method("GetNetworkStreamByStreamId", &NetworkMgr_NetworkThread::GetNetworkStreamByStreamId);
  b.Class<NetworkMgr_MainThread>("GameApp.Engine.Network.NetworkMgr_MainThread")
      .StaticLifetime()
      .Constructor<>()
      .ReadonlyStaticProperty("Inst", [] { return &NetworkMgr_MainThread::Inst(); })
      .Method("AddCommand",
              [](NetworkMgr_MainThread& m, std::shared_ptr<ICommand> cmd) { m.AddCommand(Hand(std::move(cmd))); })
      .Method("CreateTCPClient", &NetworkMgr_MainThread::CreateTCPClient)
      .Method("GetMainStreamByStreamId", &NetworkMgr_MainThread::GetMainStreamByStreamId)
      .Method("Loop", &NetworkMgr_MainThread::Loop);
}

}  // namespace

void GameApp::Engine::detail::BindNetworkNet(Platform::Binder& binder) {
  BindCommands(binder);
  BindStreamInterfaces(binder);
  BindManagers(binder);
}
