// The sample game's main entry: one short session with the sample game server. It connects an
// RPCConnection, registers the receive formats, waits for the handshake (which switches the stream to
// scrambling), lifts the send block, logs in, exchanges a few echo messages packed with CRPC.l_pack,
// logs every message that comes back and quits once the SDK round (sdk-demo.mjs) is done too.
import { startSdkRound } from "./sdk-demo.mjs";

const RPC = host.GameApp.Engine.RPC;

const HANDSHAKE_OK = 100;
const ECHO = 200;
const LOGIN = 201;
const BLOB = 203;
const LOGIN_OK = 301;

function log(text) {
  console.log("[main-entry] " + text);
}

function settings() {
  const extra = JSON.parse(host.AppConfig.ExtraConfig || "{}");
  const [ip, port] = String(extra.server || "127.0.0.1:40123").split(":");
  return { ip, port: Number(port), exchanges: Number(extra.exchanges || 3) };
}

function quit() {
  const app = host.Platform && host.Platform.Application;
  if (app) app.Quit();
}

export function mainEntry(jsEntry) {
  // One asset from the package's bundles, through the asset facade.
  const hello = host.AssetHelper.LoadTextAsset("config/hello.txt");
  log("asset config/hello.txt: " + (hello ? hello.text.trim() : "missing"));
  if (hello) host.AssetHelper.Release(hello);
  const { ip, port, exchanges } = settings();
  const conn = new RPC.RPCConnection();
  conn.AddUnPackFunc(HANDSHAKE_OK, "Gas2Gac", "HandShakeOk", "i");
  conn.AddUnPackFunc(ECHO, "Gas2Gac", "Echo", "ihs");
  conn.AddUnPackFunc(LOGIN_OK, "Gas2Gac", "LoginOk", "iS");
  conn.AddUnPackFunc(BLOB, "Gas2Gac", "Blob", "U");
  conn.AddPackFunc(ECHO, "Gac2Gas", "Echo", "ihs");
  conn.AddPackFunc(LOGIN, "Gac2Gas", "Login", "S");
  conn.AddPackFunc(BLOB, "Gac2Gas", "Blob", "U");
  conn.SetGameConn();

  function send(id, format, values) {
    const list = new RPC.RPCParamesList();
    for (const v of values) list.Add(v);
    RPC.CRPC.l_pack(id, format, conn, list);
    log("send " + id + " " + JSON.stringify(values, (k, v) => (v instanceof Uint8Array ? Array.from(v) : v)));
  }

  let echoes = 0;
  conn.AddOnConnected((c) => log("connected"));
  conn.AddOnConnectFailed((c) => {
    log("connect failed");
    quit();
  });
  conn.AddOnDisconnected((c) => log("disconnected"));
  conn.AddLuaDispatchRpc((id, args) => {
    log("recv " + id + " " + JSON.stringify(args, (k, v) => (v instanceof Uint8Array ? Array.from(v) : v)));
    if (id === HANDSHAKE_OK) {
      conn.DropSend(false);
      send(LOGIN, "S", ["sample-player"]);
    } else if (id === LOGIN_OK) {
      send(ECHO, "ihs", [1, -2, "你好"]);
    } else if (id === ECHO) {
      echoes += 1;
      if (echoes < exchanges) send(ECHO, "ihs", [echoes + 1, -2 - echoes, "第" + (echoes + 1) + "次"]);
      else send(BLOB, "U", [Uint8Array.from([1, 2, 3, 250])]);
    } else if (id === BLOB) {
      log("session done after " + echoes + " exchanges");
      conn.Shutdown();
      finished("session");
    }
  });
  jsEntry.JsQuit = () => log("quit");
  const pending = new Set(["session", "sdk"]);
  function finished(part) {
    pending.delete(part);
    if (pending.size === 0) quit();
  }
  startSdkRound(log, () => finished("sdk"));
  log("connecting to " + ip + ":" + port);
  conn.Connect(ip, port);
}
