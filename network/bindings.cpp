// Script bindings of the network layer (subsystem 1): GameApp.Engine (the application client),
// GameApp.Engine.RPC (connection, packer, formats, engine messages) and GameApp.Engine.Common (byte
// buffer, pool, converter, scrambling). Overloads that differ only in numeric width are also reachable
// under names that say their type (WriteInt32, TryGetUInt16, ...): see docs/network.md.
#include "network/bindings.h"

#include <map>
#include <memory>
#include <mutex>

#include "network/AppClientOwners.h"
#include "network/CAppClient.h"
#include "network/ScriptFunctionKey.h"
#include "network/common/CBuffer.h"
#include "network/common/CBufferMgr.h"
#include "network/rpc/CLuaUnpackInfoTable.h"
#include "network/rpc/CRPC.h"
#include "network/rpc/EngineRpc.h"
#include "network/rpc/LuaRPC.h"
#include "network/rpc/RPCConnection.h"
#include "network/rpc/RPCParamesList.h"
#include "network/rpc/RPCStreamHandler_MainThread.h"
#include "network/rpc/RPCStreamParser_NetworkThread.h"
#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/net/INetworkStreamParser_NetworkThread.h"
#include "platform/script/Binder.h"

namespace {

using namespace GameApp::Engine;
using RPC::RPCConnection;
using ConnectionFn = std::function<void(RPCConnection&)>;
using DispatchFn = std::function<void(uint16_t, Platform::ScriptArray)>;

// Reading a handler-list field gives a function that runs the handlers it held when read.
template <class... A>
std::function<void(A...)> Snapshot(const RPC::HandlerList<A...>& list) {
  // An empty list reads as an empty std::function, not as a callable that does nothing, so the
  // reader can tell that no handler is set.
  if (list.Empty()) return {};
  // The arguments are passed on as named variables and not forwarded, so no handler can move a
  // value away before the next one gets it. The lambda is not mutable, so HandlerList::Invoke has
  // to stay callable on a const list.
  return [copy = list](A... args) { copy.Invoke(args...); };
}

// Plain member pointers serve where the C++ signature already suits a script. A lambda stands in
// where a handler key has to be computed, a result converted to a string, or a fixed argument
// supplied.
void BindRpcConnection(Platform::Binder& b) {
  b.Class<RPC::LuaUnPackInfo>("GameApp.Engine.RPC.LuaUnPackInfo")
      .Constructor<>()
      .Field("m_szTableName", &RPC::LuaUnPackInfo::m_szTableName)
      .Field("m_szFuncName", &RPC::LuaUnPackInfo::m_szFuncName)
      .Field("m_szArgFormat", &RPC::LuaUnPackInfo::m_szArgFormat)
      .Field("m_nFuncId", &RPC::LuaUnPackInfo::m_nFuncId)
      .Field("m_nArgs", &RPC::LuaUnPackInfo::m_nArgs)
      .Field("m_nCount", &RPC::LuaUnPackInfo::m_nCount);
  // CustomPackInfo has no setter here; scripts change the table through AddUnPackFunc and
  // ResetUnPackFunc. RPCConnection binds methods with the same two names, which act on a
  // connection instead.
  b.Class<RPC::CLuaUnpackInfoTable>("GameApp.Engine.RPC.CLuaUnpackInfoTable")
      .Constructor<>()
      .ReadonlyProperty("CustomPackInfo", &RPC::CLuaUnpackInfoTable::CustomPackInfo)
      .Method("AddUnPackFunc", &RPC::CLuaUnpackInfoTable::AddUnPackFunc)
      .Method("GetUnPackInfo", &RPC::CLuaUnpackInfoTable::GetUnPackInfo)
      .Method("ResetUnPackFunc", &RPC::CLuaUnpackInfoTable::ResetUnPackFunc);
  // The default constructor matters for CRPC.l_unpack, which takes a LuaRPC by reference as its
  // last argument: a script has to make one before it can call it.
  b.Class<RPC::LuaRPC>("GameApp.Engine.RPC.LuaRPC")
      .Constructor<>()
      .Field("datas", &RPC::LuaRPC::datas)
      .Field("len", &RPC::LuaRPC::len)
      .Field("id", &RPC::LuaRPC::id);

  // Handlers are added and removed by key. Each Add stores the key of the script function next to
  // the handler, and each Remove works the key out again from the function it is given. That
  // matches because ScriptFunctionKey gives the same function the same number, even though the two
  // calls hold different std::function objects. A callable that did not come from a script has a
  // null key.
  b.Class<RPCConnection>("GameApp.Engine.RPC.RPCConnection")
      .Constructor<>()
      .StaticField("MAX_RPCID", &RPCConnection::MAX_RPCID)
      .Method("AddOnConnected",
              [](RPCConnection& c, ConnectionFn fn) {
                // The key is taken in its own statement because C++ leaves the order of argument
                // evaluation open: written inside the call below, it could be computed after
                // std::move had already emptied fn, and would then be null.
                const void* key = ScriptFunctionKey(fn);
                c.AddOnConnected(std::move(fn), key);
              })
      .Method("RemoveOnConnected",
              [](RPCConnection& c, ConnectionFn fn) { c.RemoveOnConnected(ScriptFunctionKey(fn)); })
      .Method("AddOnConnectFailed",
              [](RPCConnection& c, ConnectionFn fn) {
                // As in AddOnConnected, the key has to be read while fn still holds the function.
                const void* key = ScriptFunctionKey(fn);
                c.AddOnConnectFailed(std::move(fn), key);
              })
      .Method("RemoveOnConnectFailed",
              [](RPCConnection& c, ConnectionFn fn) { c.RemoveOnConnectFailed(ScriptFunctionKey(fn)); })
      .Method("AddOnDisconnected",
              [](RPCConnection& c, ConnectionFn fn) {
                // Read before the move for the same reason, so that RemoveOnDisconnected can
                // compute a matching key.
                const void* key = ScriptFunctionKey(fn);
                c.AddOnDisconnected(std::move(fn), key);
              })
      .Method("RemoveOnDisconnected",
              [](RPCConnection& c, ConnectionFn fn) { c.RemoveOnDisconnected(ScriptFunctionKey(fn)); })
      .Method("AddLuaDispatchRpc",
              [](RPCConnection& c, DispatchFn fn) {
                // The key comes from fn and not from the wrapper made below. ScriptFunctionKey
                // looks for a JsFunctor inside the std::function it gets; the wrapper holds a
                // lambda, so its key would be null and would not match the one
                // RemoveLuaDispatchRpc computes.
                const void* key = ScriptFunctionKey(fn);
                // Tested before wrapping, since a wrapper around an empty fn would itself look
                // like a valid handler and would throw std::bad_function_call at the first
                // dispatch.
                if (!fn) return;
                // The connection passes the arguments by pointer while the script function takes a
                // ScriptArray by value, so a small adapter joins the two. It owns fn, which
                // therefore lives as long as the registered handler.
                c.AddLuaDispatchRpc(
                    [fn = std::move(fn)](uint16_t id, const Platform::ScriptArray* args) {
                      // A null args becomes a default-made ScriptArray, so the script handler gets
                      // an array value in both cases.
                      fn(id, args ? *args : Platform::ScriptArray());
                    },
                    key);
              })
      .Method("RemoveLuaDispatchRpc",
              [](RPCConnection& c, DispatchFn fn) { c.RemoveLuaDispatchRpc(ScriptFunctionKey(fn)); })
      .Property(
          "onConnectFailed", [](const RPCConnection& c) { return Snapshot(c.onConnectFailed); },
          [](RPCConnection& c, ConnectionFn fn) { c.onConnectFailed = std::move(fn); })
      .Property(
          "onDisconnected", [](const RPCConnection& c) { return Snapshot(c.onDisconnected); },
          [](RPCConnection& c, ConnectionFn fn) { c.onDisconnected = std::move(fn); })
      .Method("SetGameConn", &RPCConnection::SetGameConn)
      .Method("ClearGameConn", &RPCConnection::ClearGameConn)
      .Method("RegisterGameServerCommand", &RPCConnection::RegisterGameServerCommand)
      .Method("Connect", &RPCConnection::Connect)
      .Method("SetNetworkEncryptCipher", &RPCConnection::SetNetworkEncryptCipher)
      .Method("GetLocalAddressPtr", &RPCConnection::GetLocalAddressPtr)
      .Method("GetRemoteAddressPtr", &RPCConnection::GetRemoteAddressPtr)
      .Method("Shutdown", &RPCConnection::Shutdown)
      .Method("CloseRecv", &RPCConnection::CloseRecv)
      .Method("DropSend", &RPCConnection::DropSend)
      .Method("IsAlive", &RPCConnection::IsAlive)
      .Method("SendData", &RPCConnection::SendData)
      .Method("SendEngineRPC", [](RPCConnection& c, RPC::IEngineRpcGac2Gas& rpc) { c.SendEngineRPC(rpc); })
      .Method("GetRpcTableSNO", &RPCConnection::GetRpcTableSNO)
      .Method("SetRpcTableSNO", &RPCConnection::SetRpcTableSNO)
      .Method("AddUnPackFunc", &RPCConnection::AddUnPackFunc)
      .Method("AddPackFunc", &RPCConnection::AddPackFunc)
      .Method("ResetUnPackFunc", &RPCConnection::ResetUnPackFunc)
      .Method(
          "TryGetLuaRpcFormat",
          [](const RPCConnection& c, uint16_t rpcid, std::string& define) {
            // The connection gives the format as a vector of chars, while the script side takes a
            // string, so it is collected here first.
            std::vector<char> chars;
            bool ok = c.TryGetLuaRpcFormat(rpcid, chars);
            // Done whether or not the lookup succeeded, so define is overwritten on each call and
            // keeps no text from before. If chars is still empty, define becomes empty too; ok is
            // what tells the caller the outcome.
            define.assign(chars.begin(), chars.end());
            return ok;
          },
          Platform::Out{2})
      .Method("GetLuaUnPackInfo", &RPCConnection::GetLuaUnPackInfo)
      .Method("GetLuaPackInfo", &RPCConnection::GetLuaPackInfo)
      .Method("SetPauseRpc", &RPCConnection::SetPauseRpc);

  // The two classes that connect a connection to the network layer, for scripts that make a stream with
  // NetworkMgr_MainThread.CreateTCPClient themselves: such a handler hands every message of its stream to
  // the connection, and such a parser has no stream to switch at the handshake.
  b.Class<RPCConnection::RPCStreamHandler_MainThread>("GameApp.Engine.RPC.RPCStreamHandler_MainThread")
      .Base<Network::INetworkStreamHandler_MainThread>()
      .Constructor([](RPCConnection& conn) { return conn.CreateStreamHandler(false); });
  // Made through a call on the connection, so a script needs an RPCConnection before it can have a
  // parser. The nullptr is the absent stream that the note above speaks of.
  b.Class<RPCConnection::RPCStreamParser_NetworkThread>("GameApp.Engine.RPC.RPCStreamParser_NetworkThread")
      .Base<Network::INetworkStreamParser_NetworkThread>()
      .Constructor([](RPCConnection& conn) { return conn.CreateStreamParser(nullptr); });

  // The text from what() is copied into a std::string, so what the script reads does not depend on
  // the exception object staying alive.
  b.Class<RPC::RPCException>("GameApp.Engine.RPC.RPCException")
      .Constructor<std::string>()
      .ReadonlyProperty("Message", [](const RPC::RPCException& e) { return std::string(e.what()); });
}

// Binds the argument list and the pack and unpack functions. The lambdas adapt signatures: one
// gives operator[] a method name, one spells out the exact parameters of l_unpack, and one checks
// a range before it narrows a character.
void BindPacker(Platform::Binder& b) {
  // get_Item hands the index to operator[] unchanged, so the outcome for a negative or too large
  // index is decided there and not in this binding.
  b.Class<RPC::RPCParamesList>("GameApp.Engine.RPC.RPCParamesList")
      .Constructor<>()
      .Field("list", &RPC::RPCParamesList::list)
      .Method("Add", &RPC::RPCParamesList::Add)
      .Method("Clear", &RPC::RPCParamesList::Clear)
      .ReadonlyProperty("Count", &RPC::RPCParamesList::Count)
      .Method("get_Item", [](const RPC::RPCParamesList& l, int32_t index) { return l[index]; });
  // isdigit_fast rejects code units of 128 and above before the cast to char, because the cast
  // keeps only the low byte: 0x0130 would become 0x30, which is the digit 0, and a letter would
  // pass as a number.
  b.Class<RPC::CRPC>("GameApp.Engine.RPC.CRPC")
      .StaticMethod("l_unpack",
                    [](Common::CBuffer& buffer, int32_t beginindex, int64_t& nReadLen, const std::string& format,
                       RPC::LuaRPC& rpc) { return RPC::CRPC::l_unpack(buffer, beginindex, nReadLen, format, rpc); })
      // A character is one UTF-16 code unit, as the byte buffer's WriteChar takes it.
      .StaticMethod("isdigit_fast", [](uint16_t a) { return a < 128 && RPC::CRPC::isdigit_fast(static_cast<char>(a)); })
      .StaticMethod("l_pack", &RPC::CRPC::l_pack)
      .StaticMethod("l_create_pack_cclosure", &RPC::CRPC::l_create_pack_cclosure);
}

// The two base interfaces are bound ahead of the ping messages that name them through Base.
void BindEngineRpcs(Platform::Binder& b) {
  // The values come from the C++ enumerators and not from written numbers, so a renumbering in C++
  // reaches scripts without an edit here. A new enumerator still needs its own Value line before a
  // script can name it.
  b.Enum<RPC::EEngineGac2GasRpcId>("GameApp.Engine.RPC.EEngineGac2GasRpcId")
      .Value("eGac2GasOCI_Test_Ping", RPC::EEngineGac2GasRpcId::eGac2GasOCI_Test_Ping);
  b.Enum<RPC::EEngineGas2GacRpcId>("GameApp.Engine.RPC.EEngineGas2GacRpcId")
      .Value("eGas2GacOCI_Test_Ping", RPC::EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping)
      .Value("eGas2GacOCI_Lua_Start", RPC::EEngineGas2GacRpcId::eGas2GacOCI_Lua_Start);
  // Length belongs to the class and not to one header, so a lambda returns it as a static property
  // that scripts can read but not set.
  b.Class<RPC::EngineRpcHeader>("GameApp.Engine.RPC.EngineRpcHeader")
      .Constructor<>()
      .Constructor<uint16_t>()
      .Field("m_uRpcId", &RPC::EngineRpcHeader::m_uRpcId)
      .ReadonlyStaticProperty("Length", [] { return RPC::EngineRpcHeader::Length; })
      .Method("ChecksumCorrect", &RPC::EngineRpcHeader::ChecksumCorrect);
  // No constructor is bound, so scripts cannot create the interface itself. They create a derived
  // message such as CGac2GasOC_Test_Ping and pass it to RPCConnection.SendEngineRPC, which takes
  // this base type.
  b.Class<RPC::IEngineRpcGac2Gas>("GameApp.Engine.RPC.IEngineRpcGac2Gas")
      .Method("Pack", &RPC::IEngineRpcGac2Gas::Pack)
      .Method("GetPayloadSize", &RPC::IEngineRpcGac2Gas::GetPayloadSize)
      .Method("IsUseEnetUnreliable", &RPC::IEngineRpcGac2Gas::IsUseEnetUnreliable);
  // Writes to mRpcHeader and Payload go through setter methods, so a derived message can decide
  // where the data ends up only if those methods allow it. The Payload setter takes its bytes by
  // value and moves them on.
  b.Class<RPC::IEngineRpcGas2Gac>("GameApp.Engine.RPC.IEngineRpcGas2Gac")
      .Property("mRpcHeader", &RPC::IEngineRpcGas2Gac::mRpcHeader, &RPC::IEngineRpcGas2Gac::SetmRpcHeader)
      .Method("GetPayloadSize", &RPC::IEngineRpcGas2Gac::GetPayloadSize)
      .Property(
          "Payload", [](const RPC::IEngineRpcGas2Gac& r) { return r.Payload(); },
          [](RPC::IEngineRpcGas2Gac& r, Platform::ScriptBytes p) { r.SetPayload(std::move(p)); })
      .Method("Unpack", &RPC::IEngineRpcGas2Gac::Unpack)
      .ReadonlyProperty("Length", &RPC::IEngineRpcGas2Gac::Length)
      .Method("GetRpcId", &RPC::IEngineRpcGas2Gac::GetRpcId);
  b.Class<RPC::CGac2GasOC_Test_Ping>("GameApp.Engine.RPC.CGac2GasOC_Test_Ping")
      .Base<RPC::IEngineRpcGac2Gas>()
      .Constructor<>()
      .Field("rpcHeader", &RPC::CGac2GasOC_Test_Ping::rpcHeader)
      .Field("uqbGlobalID", &RPC::CGac2GasOC_Test_Ping::uqbGlobalID)
      .Field("uqbTimeStamp_s", &RPC::CGac2GasOC_Test_Ping::uqbTimeStamp_s)
      .Field("uqbTimeStamp_c", &RPC::CGac2GasOC_Test_Ping::uqbTimeStamp_c);
  // A script meets header and payload here beside mRpcHeader and Payload from the base. The first
  // pair are plain fields of this class, while the second pair go through accessors.
  b.Class<RPC::CGas2GacOC_Test_Ping>("GameApp.Engine.RPC.CGas2GacOC_Test_Ping")
      .Base<RPC::IEngineRpcGas2Gac>()
      .Constructor<>()
      .Field("header", &RPC::CGas2GacOC_Test_Ping::header)
      .Field("payload", &RPC::CGas2GacOC_Test_Ping::payload)
      .Field("uqbGlobalID", &RPC::CGas2GacOC_Test_Ping::uqbGlobalID)
      .Field("uqbTimeStamp_s", &RPC::CGas2GacOC_Test_Ping::uqbTimeStamp_s)
      .Field("uqbTimeStamp_c", &RPC::CGas2GacOC_Test_Ping::uqbTimeStamp_c);
  // m_pubBytes and CreateRpc are both static, so a script can use them without making a factory,
  // and a change to m_pubBytes is seen by all users of the class.
  b.Class<RPC::EngineRpcFactory>("GameApp.Engine.RPC.EngineRpcFactory")
      .Constructor<>()
      .StaticField("m_pubBytes", &RPC::EngineRpcFactory::m_pubBytes)
      .StaticMethod("CreateRpc", &RPC::EngineRpcFactory::CreateRpc);
}

// Static members are reached through the class name and shared by the whole process. Instance
// members, such as Init, Update and the post-process settings, need an object from the constructor
// or from Inst.
void BindAppClient(Platform::Binder& b) {
  b.Enum<NetworkReachability>("GameApp.Engine.NetworkReachability")
      .Value("NotReachable", NetworkReachability::NotReachable)
      .Value("ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork)
      .Value("ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork);
  // The constructor and Inst both go through AppClientOwners, so a client made by a script and one
  // found through CAppClient::Inst are handed out by the same owner code. The GasConn setter
  // stores just the pointer; nothing in that lambda extends the life of the connection.
  b.Class<CAppClient>("GameApp.Engine.CAppClient")
      .Constructor([] { return AppClientOwners::Make(); })
      .ReadonlyStaticProperty("Inst", [] { return AppClientOwners::Find(CAppClient::Inst); })
      .StaticField("IsRunning", &CAppClient::IsRunning)
      .StaticProperty(
          "GasConn", [] { return CAppClient::GasConn; }, [](RPCConnection* conn) { CAppClient::GasConn = conn; })
      .StaticMethod("RegisterServerCommand", &CAppClient::RegisterServerCommand)
      .StaticField("m_LastSyncServerTime", &CAppClient::m_LastSyncServerTime)
      .StaticField("m_uPingValue", &CAppClient::m_uPingValue)
      .StaticField("PingCmdGlobalId", &CAppClient::PingCmdGlobalId)
      .StaticField("PingCmdClientTime", &CAppClient::PingCmdClientTime)
      // The patterns' texts (scripts build their own RegExp from them).
      .ReadonlyStaticProperty("iosVersionRegex", [] { return std::string(CAppClient::iosVersionPattern); })
      .ReadonlyStaticProperty("androidVersionRegex", [] { return std::string(CAppClient::androidVersionPattern); })
      .Field("m_LastAvailableNetworkType", &CAppClient::m_LastAvailableNetworkType)
      .Field("m_PostProcessEffectOSRequireList", &CAppClient::m_PostProcessEffectOSRequireList)
      .Method("SetPostProcessEffectOSRequire",
              [](CAppClient& c, std::string key, std::string value) {
                // Assignment through operator[] adds a missing key and replaces the value of an
                // existing one, so the last call for a key wins.
                c.m_PostProcessEffectOSRequireList[std::move(key)] = std::move(value);
              })
      .Field("bPostProcessEffectFitIOSMinOSVersion", &CAppClient::bPostProcessEffectFitIOSMinOSVersion)
      .Field("bPostProcessEffectFitAndroidMinOSVersion", &CAppClient::bPostProcessEffectFitAndroidMinOSVersion)
      .Method("Init", &CAppClient::Init)
      .Method("Update", &CAppClient::Update)
      .ReadonlyStaticProperty("ClientTime", &CAppClient::ClientTime)
      .StaticMethod("GetPingValue", &CAppClient::GetPingValue)
      .StaticMethod("GetLastSyncServerTime", &CAppClient::GetLastSyncServerTime)
      .StaticMethod("NetworkNotReachable", &CAppClient::NetworkNotReachable)
      .StaticMethod("UsingLocalAreaNetwork", &CAppClient::UsingLocalAreaNetwork)
      .StaticMethod("OnServerCommand", &CAppClient::OnServerCommand)
      .Method("DoCheckPostProcessEffectMinOSVersionInfo", &CAppClient::DoCheckPostProcessEffectMinOSVersionInfo);
}

}  // namespace

// The shared parts go first because the later ones build on their types: CRPC.l_unpack takes a
// CBuffer, and the stream handler and parser of the connection name Network interfaces as their
// bases.
void RegisterNetworkBindings(Platform::Binder& binder) {
  GameApp::Engine::detail::BindNetworkCommon(binder);
  GameApp::Engine::detail::BindNetworkNet(binder);
  BindRpcConnection(binder);
  BindPacker(binder);
  BindEngineRpcs(binder);
  BindAppClient(binder);
}
