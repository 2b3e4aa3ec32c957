// Tables over members of every folder's bindings (gamehost's binding order), each checked against the
// registry so that a member added later without a row fails here:
// - every member with an out parameter takes a box whatever it holds (null, a wrong type, nothing)
//   and gives the same result for each: an out box is written, never read;
// - every event removes a subscription through a wrapper made anew after the old one was collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/BindingOrder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ScriptEnv.h"

namespace {

namespace fs = std::filesystem;

// Both tests pass their code to Eval as text, so a module lookup is unexpected and fails with the
// path in the message.
class NoModules : public Platform::ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override {
    throw std::runtime_error("no module " + path);
  }
};

// A host object kept by C++ alone, so that its wrapper can be collected and made anew.
struct Hold {
  // One slot shared by Keep, Get and TearDown. It is static and so outlives the fixture, which is
  // why TearDown has to empty it.
  static Platform::ScriptValue& Slot() {
    static Platform::ScriptValue value;
    return value;
  }
};

void BindHold(Platform::Binder& b) {
  b.Class<Hold>("Test.Hold")
      .StaticMethod("Keep", [](Platform::ScriptValue v) { Hold::Slot() = std::move(v); })
      .StaticMethod("Get", [] { return Hold::Slot(); });
}

// "Class.member(params)" of every member whose parameter list has an out parameter, or every event.
std::set<std::string> MembersOf(const std::string& listing, bool events) {
  // Reads the registry listing line by line. A line starting with "class " sets the current class,
  // and lines indented by two spaces are its members. Overloads stay apart because the parameter
  // list is part of the entry.
  std::set<std::string> out;
  std::istringstream in(listing);
  std::string cls;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("class ", 0) == 0) {
      // The class name runs from column 6 to the next space, or to the end of the line if there is
      // none, because the count computed from npos is still far longer than the line.
      cls = line.substr(6, line.find(' ', 6) - 6);
      continue;
    }
    // Lines without the indent, and lines ahead of the first class, belong to no member and are
    // passed over.
    if (line.rfind("  ", 0) != 0 || cls.empty()) continue;
    std::string member = line.substr(2);
    for (const char* kind : {"static method ", "method ", "static event ", "event ", "constructor"}) {
      if (member.rfind(kind, 0) != 0) continue;
      const bool isEvent = std::string(kind).find("event") != std::string::npos;
      // Events are cut before the parenthesis and other members just after the first closing one.
      // For a class C, "method F(out string, int32)" with anything behind it becomes "C.F(out
      // string, int32)", the form in which the table keys are written.
      std::string rest = member.substr(std::string(kind).size());
      if (isEvent && events)
        out.insert(cls + "." + rest.substr(0, rest.find('(')));
      else if (!isEvent && !events && rest.find("out ") != std::string::npos)
        out.insert(cls + "." + rest.substr(0, rest.find(')') + 1));
      break;
    }
  }
  return out;
}

class BoundMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("gh_bound_members_" + std::to_string(::getpid()));
    fs::create_directories(root);
    // Read by the two ReadFile rows, which need a file that exists.
    std::ofstream(root / "a.js") << "module.exports = 1;\n";
    Platform::EngineOptions engineOptions;
    engineOptions.clock = std::make_shared<Platform::SteppedClock>();
    engine = std::make_unique<Platform::Engine>(std::move(engineOptions));
    // A scene that builds nothing, there for the row that obtains an AsyncOperation from
    // LoadSceneAsync.
    engine->GetScenes().RegisterScene("Empty", [](Platform::Scene&) {});
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = GameHost::AllBindingFunctions();
    options.bindings.push_back(&BindHold);
    env = std::make_shared<Platform::ScriptEnv>(std::make_shared<NoModules>(), options);
    // The listing is taken from the environment the tests run in. Test.Hold appears in it too, but
    // it has neither events nor out parameters and so needs no row.
    listing = env->GetBinder().DumpRegistry();
  }
  void TearDown() override {
    // The kept script value is dropped while its environment still exists; the environment is then
    // disposed before the engine shuts down.
    Hold::Slot() = {};
    env->Dispose();
    engine->Shutdown();
    // The error code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A script error becomes a non-fatal failure labelled with the row, so the remaining rows still
  // run and one pass shows which of them are broken.
  void Run(const std::string& code, const std::string& what) {
    try {
      env->Eval(code, what);
    } catch (const Platform::ScriptError& e) {
      ADD_FAILURE() << what << ": " << e.Message() << "\n" << e.Stack();
    }
  }

  fs::path root;
  std::unique_ptr<Platform::Engine> engine;
  std::shared_ptr<Platform::ScriptEnv> env;
  std::string listing;
};

// The keys of the table must equal what MembersOf finds in the listing, and the values are script
// calls. Each call then goes through checkOut, which repeats it with differently filled boxes and
// compares the outcomes.
TEST_F(BoundMembersTest, EveryOutParameterIgnoresWhatItsBoxHeld) {
  // Each row calls the member with OUT as its out box; the other arguments are ordinary.
  const std::string buffer =
      "(() => { const b = new host.GameApp.Engine.Common.CBuffer(); "
      "b.WriteInt32(0x01020304); b.WriteString('hi'); return b; })()";
  const std::string utf8 = "host.GameApp.Engine.Common.TextEncoding.UTF8";
  // In the calls, B stands for a sample buffer and OUT for the box under test. The buffer holds a
  // four-byte integer followed by a string, so a read position of 4 starts at the string. The
  // position is a ref box written out in the call itself, so it starts afresh on each run.
  std::map<std::string, std::string> rows = {
      {"CopyBytes(out bytes?, int32, int32)", "B.CopyBytes(OUT, 0, 4)"},
      {"TryGetUInt16At(out uint16, int32)", "B.TryGetUInt16At(OUT, 0)"},
      {"TryGetString(out string?, ref int32)", "B.TryGetString(OUT, { value: 4 })"},
      {"TryGetString(out string?, ref int32, GameApp.Engine.Common.TextEncoding)",
       "B.TryGetString(OUT, { value: 4 }, " + utf8 + ")"},
      {"TryGetWString(out string?, ref int32)", "B.TryGetWString(OUT, { value: 0 })"},
      {"TryGetWString(out string?, ref int32, GameApp.Engine.Common.TextEncoding)",
       "B.TryGetWString(OUT, { value: 0 }, " + utf8 + ")"},
      {"TryGetAString(out string?, ref int32)", "B.TryGetAString(OUT, { value: 0 })"},
      {"TryGetAString(out string?, ref int32, GameApp.Engine.Common.TextEncoding)",
       "B.TryGetAString(OUT, { value: 0 }, " + utf8 + ")"},
      {"TryGetRawString(out string?, ref int32)", "B.TryGetRawString(OUT, { value: 0 })"},
      {"TryGetRawString(out string?, ref int32, GameApp.Engine.Common.TextEncoding)",
       "B.TryGetRawString(OUT, { value: 0 }, " + utf8 + ")"},
  };
  for (const char* t :
       {"Bool(out bool", "Byte(out uint8", "Int16(out int16", "UInt16(out uint16", "Int32(out int32",
        "UInt32(out uint32", "Int64(out int64", "UInt64(out uint64", "Float(out float", "Double(out double"}) {
    // "Bool(out bool" yields the key "TryGetBool(out bool, ref int32)" and the call
    // "B.TryGetBool(OUT, { value: 0 })": the part before the parenthesis names the member, and the
    // whole piece opens its parameter list.
    std::string name = std::string("TryGet") + t + ", ref int32)";
    rows[name] = "B.TryGet" + std::string(t).substr(0, std::string(t).find('(')) + "(OUT, { value: 0 })";
  }
  for (const char* t : {"Bytes", "UBytes", "ABytes"})
    rows[std::string("TryGet") + t + "(out bytes?, ref int32)"] = std::string("B.TryGet") + t + "(OUT, { value: 4 })";
  for (const char* t : {"ReadRawUInt32(out uint32", "GetRawUInt32(out uint32", "GetRawUInt8(out uint8",
                        "GetRawUInt16(out uint16", "GetRawInt32(out int32", "GetRawInt16(out int16",
                        "GetRawInt8(out uint16", "GetRawUInt64(out uint64", "GetRawInt64(out int64"}) {
    // The same construction, except that these pieces already hold the full member name.
    std::string name = std::string(t) + ", ref int32)";
    rows[name] = "B." + std::string(t).substr(0, std::string(t).find('(')) + "(OUT, { value: 0 })";
  }
  std::map<std::string, std::string> all;
  // The buffer expression is an argument inside the call, so a new buffer is built for each box
  // and no run sees what an earlier one did to it.
  for (auto& [member, call] : rows)
    all["GameApp.Engine.Common.CBuffer." + member] = "((B) => " + call + ")(" + buffer + ")";
  // No format is registered on this new connection, and the box must be written all the same.
  all["GameApp.Engine.RPC.RPCConnection.TryGetLuaRpcFormat(uint16, out string)"] =
      "new host.GameApp.Engine.RPC.RPCConnection().TryGetLuaRpcFormat(120, OUT)";
  all["JavascriptUtils.JavascriptLoader.ReadFile(string, out string)"] =
      "new host.JavascriptUtils.JavascriptLoader('" + root.string() + "').ReadFile('a.js', OUT)";
  all["UpdateJavaScriptLoader.ReadFile(string, out string)"] =
      "new host.UpdateJavaScriptLoader('" + root.string() + "').ReadFile('a.js', OUT)";

  std::set<std::string> covered;
  for (const auto& [member, call] : all) covered.insert(member);
  // Comparing whole sets works both ways: a bound member without a row fails, and so does a row
  // whose member was renamed or removed.
  EXPECT_EQ(MembersOf(listing, false), covered) << "every member with an out parameter has a row";

  // The box without a value shows whether the member writes at all, as the key must exist
  // afterwards. In the other four an unwritten box would keep its different contents, and the
  // results would disagree. show puts the type before the text, so the number 5 and the string "5"
  // do not pass as equal, and byte arrays are compared by content.
  Run(R"JS(
    globalThis.show = (v) => v instanceof Uint8Array ? 'bytes ' + Array.from(v).join() : typeof v + ' ' + String(v);
    globalThis.checkOut = (what, call) => {
      const results = [];
      for (const initial of [{}, { value: null }, { value: 'not a value' }, { value: 12345 }, { value: [1] }]) {
        const box = { ...initial };
        const r = call(box);
        if (!('value' in box)) throw new Error(what + ': the box was not written');
        results.push(show(r) + ' / ' + show(box.value));
      }
      for (const r of results)
        if (r !== results[0]) throw new Error(what + ': the result depends on what the box held: ' + results.join(' | '));
    };
  )JS",
      "prelude");
  for (const auto& [member, call] : all) {
    std::string code = call;
    // Just the first OUT is replaced, so a row needs exactly one, with no earlier text containing
    // those letters. A row without it makes replace throw std::out_of_range.
    code.replace(code.find("OUT"), 3, "box");
    Run("checkOut('" + member + "', (box) => " + code + ");", member);
  }
}

// A row adds a handler through one wrapper, lets that wrapper be collected, reaches the same C++
// object again and removes the handler there. This works only if subscriptions are tied to the
// object and not to the wrapper that made them.
TEST_F(BoundMembersTest, EveryEventRemovesThroughAWrapperMadeAnew) {
  // Each row makes the object that owns the event (kept by C++ alone) and says how to reach it again.
  struct Row {
    std::string make, again;
  };
  // Components are found again by the name of their game object, so each row needs a name of its
  // own; two events of one class use two objects, such as 'joystick' and 'joystick2'.
  auto component = [](const std::string& type, const std::string& name) {
    return Row{"host.Platform.GameObject.Create('" + name + "').AddComponent(" + type + ")",
               "host.Platform.GameObject.Find('" + name + "').GetComponent(" + type + ")"};
  };
  // Operations have no name to be found by, so their rows park them in Test.Hold and fetch them
  // from there. For the static events of SceneManager the owner is the class itself, and both
  // expressions are the same.
  std::map<std::string, Row> rows = {
      {"ClickRichText.onClick", component("host.ClickRichText", "click")},
      {"Platform.Button.onClick", component("host.Platform.Button", "button")},
      {"Platform.InputField.onEndEdit", component("host.Platform.InputField", "input end")},
      {"Platform.InputField.onValueChanged", component("host.Platform.InputField", "input change")},
      {"QX.Game.Tool.QXConsoleDragBtn.ClickCallback", component("host.QX.Game.Tool.QXConsoleDragBtn", "drag button")},
      {"QX.Game.Tool.QXConsolePanel.CloseCallback", component("host.QX.Game.Tool.QXConsolePanel", "panel close")},
      {"QX.Game.Tool.QXConsolePanel.InputCallback", component("host.QX.Game.Tool.QXConsolePanel", "panel input")},
      {"Platform.ScrollRect.onValueChanged", component("host.Platform.ScrollRect", "scroll")},
      {"Joystick.onDrag", component("host.Joystick", "joystick")},
      {"Joystick.onEndDrag", component("host.Joystick", "joystick2")},
      {"JoystickBgHelper.onDown", component("host.JoystickBgHelper", "pad")},
      {"JoystickBgHelper.onUp", component("host.JoystickBgHelper", "pad2")},
      {"JoystickBgHelper.onDrag", component("host.JoystickBgHelper", "pad3")},
      {"JoystickBgHelper.onEndDrag", component("host.JoystickBgHelper", "pad4")},
      {"MyDrag.onDown", component("host.MyDrag", "drag")},
      {"MyDrag.onUp", component("host.MyDrag", "drag2")},
      {"MyDrag.onDrag", component("host.MyDrag", "drag3")},
      {"ScrollSnapExtension.onPageChange", component("host.ScrollSnapExtension", "snap")},
      {"Platform.Slider.onValueChanged", component("host.Platform.Slider", "slider")},
      {"Platform.Toggle.onValueChanged", component("host.Platform.Toggle", "toggle")},
      {"ResourceConfig.onTigger", component("host.ResourceConfig", "resource")},
      {"QDRUI.SceneObjEventDispatcher.onEventCall", component("host.QDRUI.SceneObjEventDispatcher", "dispatch")},
      {"QDRUI.SceneObjEventDispatcher.onEventStringCall",
       component("host.QDRUI.SceneObjEventDispatcher", "dispatch2")},
      {"Platform.WebView.OnPageStarted", component("host.Platform.WebView", "web started")},
      {"Platform.WebView.OnPageFinished", component("host.Platform.WebView", "web finished")},
      {"Platform.WebView.OnMessageReceived", component("host.Platform.WebView", "web message")},
      {"Platform.WebView.OnPageErrorReceived", component("host.Platform.WebView", "web error")},
      {"ResourceConfigManager.onEventCallback",
       {"host.ResourceConfigManager.instance", "host.ResourceConfigManager.instance"}},
      {"Platform.AsyncOperation.completed",
       {"(() => { const op = host.Platform.SceneManager.LoadSceneAsync('Empty', host.Platform.LoadSceneMode.Additive); "
        "host.Test.Hold.Keep(op); "
        "return op; })()",
        "host.Test.Hold.Get()"}},
      {"Platform.AsyncOperationHandle.Completed",
       {"(() => { const op = host.AssetHelper.LoadTextOperation('no/such.key'); host.Test.Hold.Keep(op); return op; })()",
        "host.Test.Hold.Get()"}},
      {"Platform.WebRequestAsyncOperation.completed",
       {"(() => { const op = new host.Platform.WebRequest('ftp://unsent.invalid/', 'GET').SendWebRequest(); "
        "host.Test.Hold.Keep(op); return op; })()",
        "host.Test.Hold.Get()"}},
      {"Platform.SceneManager.sceneLoaded", {"host.Platform.SceneManager", "host.Platform.SceneManager"}},
      {"Platform.SceneManager.sceneUnloaded", {"host.Platform.SceneManager", "host.Platform.SceneManager"}},
  };
  std::set<std::string> covered;
  for (const auto& [event, row] : rows) covered.insert(event);
  EXPECT_EQ(MembersOf(listing, true), covered) << "every event has a row";

  for (const auto& [event, row] : rows) {
    SCOPED_TRACE(event);
    // The part behind the last dot is the event: "Platform.Button.onClick" gives "onClick".
    const std::string name = event.substr(event.rfind('.') + 1);
    // The handler is global because remove needs the very same function. The owner stays local to
    // the arrow function, so the script keeps no reference to the wrapper, and the tag marks that
    // wrapper for the later check.
    Run("globalThis.handler = () => {};"
        "(() => { const owner = " +
            row.make + "; owner." + name + ".add(handler); owner.tag = 'old'; })();",
        event + " add");
    // Without a collection at this point the old wrapper could still be handed out, and the tag
    // check below would throw.
    env->CollectGarbage();
    // A class is of type 'function' in script and is not made anew, so static owners skip the tag
    // check. The second remove must return false, which proves that the first one really took the
    // handler off.
    Run("(() => { const owner = " + row.again +
            ";"
            "const isStatic = typeof owner === 'function';"
            "if (!isStatic && owner.tag !== undefined) throw new Error('the wrapper was not made anew');"
            "if (owner." +
            name +
            ".remove(handler) !== true) throw new Error('remove through the new wrapper failed');"
            "if (owner." +
            name + ".remove(handler) !== false) throw new Error('removed twice'); })();",
        event + " remove");
  }
}

}  // namespace
