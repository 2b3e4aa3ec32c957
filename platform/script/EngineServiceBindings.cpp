// The engine services a game script uses, under host.Platform with the names users of such engines
// know: the preference store (PlayerPrefs), keyboard input (Input, KeyCode), random numbers (Random)
// the clipboard (GUIUtility.systemCopyBuffer), the application (Platform.Application) and text files
// written into the persistent data folder (Platform.File). The screen is bound with the UI toolkit
// (Platform.Screen).
#include "platform/engine/DataFile.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Random.h"
#include "platform/script/PlatformBindings.h"

namespace Platform {

namespace {

// Script-facing classes of statics only.
struct ClipboardFacade {};
// Has no members: it gives the binder a distinct C++ type for the application statics, and the
// lambdas in BindApplication do the work.
struct ApplicationFacade {};
// Serves the same purpose for the file function; scripts see the name passed to Class,
// Platform.File, and not this one.
struct FileFacade {};

// Binds the preference store. The lambdas have fixed parameter lists, so a default argument or an
// overload on the C++ side does not reach scripts by itself; that is why each getter is registered
// twice, with and without a default.
void BindPlayerPrefs(Binder& b) {
  // Two registrations under one name form an overload set, told apart here by the number of
  // arguments: GetInt("lives") reaches the one-parameter lambda, GetInt("lives", 3) the other,
  // which passes 3 on as the default.
  b.Class<PlayerPrefs>("Platform.PlayerPrefs")
      .StaticMethod("GetString", [](const std::string& key) { return PlayerPrefs::GetString(key); })
      .StaticMethod("GetString",
                    [](const std::string& key, const std::string& defaultValue) {
                      // The default travels with the call. The one-argument form passes none, so
                      // PlayerPrefs decides what a missing key gives there.
                      return PlayerPrefs::GetString(key, defaultValue);
                    })
      .StaticMethod("GetInt", [](const std::string& key) { return PlayerPrefs::GetInt(key); })
      .StaticMethod("GetInt",
                    [](const std::string& key, int32_t defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); })
      .StaticMethod("GetFloat", [](const std::string& key) { return PlayerPrefs::GetFloat(key); })
      .StaticMethod("GetFloat",
                    [](const std::string& key, float defaultValue) { return PlayerPrefs::GetFloat(key, defaultValue); })
      .StaticMethod("SetString",
                    [](const std::string& key, std::string value) { PlayerPrefs::SetString(key, std::move(value)); })
      .StaticMethod("SetInt", [](const std::string& key, int32_t value) { PlayerPrefs::SetInt(key, value); })
      .StaticMethod("SetFloat", [](const std::string& key, float value) { PlayerPrefs::SetFloat(key, value); })
      .StaticMethod("HasKey", [](const std::string& key) { return PlayerPrefs::HasKey(key); })
      .StaticMethod("DeleteKey", [](const std::string& key) { PlayerPrefs::DeleteKey(key); })
      .StaticMethod("DeleteAll", [] { PlayerPrefs::DeleteAll(); })
      .StaticMethod("Save", [] { PlayerPrefs::Save(); });
}

// Binds the key names first and then the Input queries that take a KeyCode.
void BindInput(Binder& b) {
  // The strings are what scripts write, spelled out by hand: renaming a C++ enumerator leaves
  // scripts working, but an enumerator without a Value line has no name in scripts. Nothing
  // compares this list with the enum, so a new key has to be added in both places.
  b.Enum<KeyCode>("Platform.KeyCode")
      .Value("None", KeyCode::None)
      .Value("Backspace", KeyCode::Backspace)
      .Value("Tab", KeyCode::Tab)
      .Value("Return", KeyCode::Return)
      .Value("Escape", KeyCode::Escape)
      .Value("Space", KeyCode::Space)
      .Value("Alpha0", KeyCode::Alpha0)
      .Value("Alpha1", KeyCode::Alpha1)
      .Value("Alpha2", KeyCode::Alpha2)
      .Value("Alpha3", KeyCode::Alpha3)
      .Value("Alpha4", KeyCode::Alpha4)
      .Value("Alpha5", KeyCode::Alpha5)
      .Value("Alpha6", KeyCode::Alpha6)
      .Value("Alpha7", KeyCode::Alpha7)
      .Value("Alpha8", KeyCode::Alpha8)
      .Value("Alpha9", KeyCode::Alpha9)
      .Value("BackQuote", KeyCode::BackQuote)
      .Value("A", KeyCode::A)
      .Value("B", KeyCode::B)
      .Value("C", KeyCode::C)
      .Value("D", KeyCode::D)
      .Value("E", KeyCode::E)
      .Value("F", KeyCode::F)
      .Value("G", KeyCode::G)
      .Value("H", KeyCode::H)
      .Value("I", KeyCode::I)
      .Value("J", KeyCode::J)
      .Value("K", KeyCode::K)
      .Value("L", KeyCode::L)
      .Value("M", KeyCode::M)
      .Value("N", KeyCode::N)
      .Value("O", KeyCode::O)
      .Value("P", KeyCode::P)
      .Value("Q", KeyCode::Q)
      .Value("R", KeyCode::R)
      .Value("S", KeyCode::S)
      .Value("T", KeyCode::T)
      .Value("U", KeyCode::U)
      .Value("V", KeyCode::V)
      .Value("W", KeyCode::W)
      .Value("X", KeyCode::X)
      .Value("Y", KeyCode::Y)
      .Value("Z", KeyCode::Z)
      .Value("Delete", KeyCode::Delete)
      .Value("Keypad0", KeyCode::Keypad0)
      .Value("Keypad1", KeyCode::Keypad1)
      .Value("Keypad2", KeyCode::Keypad2)
      .Value("Keypad3", KeyCode::Keypad3)
      .Value("Keypad4", KeyCode::Keypad4)
      .Value("Keypad5", KeyCode::Keypad5)
      .Value("Keypad6", KeyCode::Keypad6)
      .Value("Keypad7", KeyCode::Keypad7)
      .Value("Keypad8", KeyCode::Keypad8)
      .Value("Keypad9", KeyCode::Keypad9)
      .Value("KeypadEnter", KeyCode::KeypadEnter)
      .Value("UpArrow", KeyCode::UpArrow)
      .Value("DownArrow", KeyCode::DownArrow)
      .Value("RightArrow", KeyCode::RightArrow)
      .Value("LeftArrow", KeyCode::LeftArrow)
      .Value("Insert", KeyCode::Insert)
      .Value("Home", KeyCode::Home)
      .Value("End", KeyCode::End)
      .Value("PageUp", KeyCode::PageUp)
      .Value("PageDown", KeyCode::PageDown)
      .Value("F1", KeyCode::F1)
      .Value("F2", KeyCode::F2)
      .Value("F3", KeyCode::F3)
      .Value("F4", KeyCode::F4)
      .Value("F5", KeyCode::F5)
      .Value("F6", KeyCode::F6)
      .Value("F7", KeyCode::F7)
      .Value("F8", KeyCode::F8)
      .Value("F9", KeyCode::F9)
      .Value("F10", KeyCode::F10)
      .Value("F11", KeyCode::F11)
      .Value("F12", KeyCode::F12)
      .Value("RightShift", KeyCode::RightShift)
      .Value("LeftShift", KeyCode::LeftShift)
      .Value("RightControl", KeyCode::RightControl)
      .Value("LeftControl", KeyCode::LeftControl)
      .Value("RightAlt", KeyCode::RightAlt)
      .Value("LeftAlt", KeyCode::LeftAlt);
  // The queries that need a key are methods. The other two take nothing and are getters without a
  // setter, so scripts read Input.anyKey without parentheses and cannot assign it.
  b.Class<Input>("Platform.Input")
      .StaticMethod("GetKey", [](KeyCode key) { return Input::GetKey(key); })
      .StaticMethod("GetKeyDown", [](KeyCode key) { return Input::GetKeyDown(key); })
      .StaticMethod("GetKeyUp", [](KeyCode key) { return Input::GetKeyUp(key); })
      .ReadonlyStaticProperty("anyKey", [] { return Input::AnyKey(); })
      .ReadonlyStaticProperty("anyKeyDown", [] { return Input::AnyKeyDown(); });
}

// Binds random numbers. The seed arrives signed and is cast to uint32_t modulo 2^32, so
// InitState(-1) seeds with 4294967295 and no two int32 seeds fall together. With the overloads of
// Range, Range(0, 3) gives 0, 1 or 2, while Range(0.5, 3) needs the float form because 0.5 is not
// integral.
void BindRandom(Binder& b) {
  // Range(int, int) excludes its maximum, Range(float, float) includes it; integral numbers pick the
  // int form (Range_float_float reaches the other).
  b.Class<Random>("Platform.Random")
      .StaticMethod("InitState", [](int32_t seed) { Random::InitState(static_cast<uint32_t>(seed)); })
      .StaticMethod(
          "Range", [](int32_t minInclusive, int32_t maxExclusive) { return Random::Range(minInclusive, maxExclusive); })
      .StaticMethod("Range",
                    [](float minInclusive, float maxInclusive) { return Random::Range(minInclusive, maxInclusive); })
      .ReadonlyStaticProperty("value", [] { return Random::Value(); });
}

// Binds the clipboard as one readable and writable property, so a script copies by assigning and
// pastes by reading.
void BindClipboard(Binder& b) {
  // Nothing is kept here between calls: a read asks Clipboard again. The setter takes its text by
  // value, so it owns the string it moves on.
  b.Class<ClipboardFacade>("Platform.GUIUtility")
      .StaticProperty(
          "systemCopyBuffer", [] { return Clipboard::GetText(); },
          [](std::string text) { Clipboard::SetText(std::move(text)); });
}

// Binds the application. The two folder paths have no setter, so scripts cannot redirect them, and
// they are fetched when read, so registering does not fix their values.
void BindApplication(Binder& b) {
  // Quit and OpenURL are bound without a result, so a script learns nothing from their return
  // value.
  b.Class<ApplicationFacade>("Platform.Application")
      .StaticMethod("Quit", [] { Application::Quit(); })
      .ReadonlyStaticProperty("persistentDataPath", [] { return Application::PersistentDataPath(); })
      .ReadonlyStaticProperty("streamingAssetsPath", [] { return Application::StreamingAssetsPath(); })
      .StaticMethod("OpenURL", [](std::string url) { Application::OpenURL(std::move(url)); });
}

// Binds one-way file access: this class lets scripts write text and has no function to read it
// back.
void BindFile(Binder& b) {
  b.Class<FileFacade>("Platform.File")
      // UTF-8 without a byte-order mark, written whole or not at all, and only inside the persistent
      // data folder; the folder must exist.
      .StaticMethod("WriteAllText", [](const std::string& path, const std::string& text) {
        // The path passes through InsideDataFolder before the writer is entered; handing `path`
        // over directly would drop the limit to the data folder.
        WriteFileAtomically(InsideDataFolder(path), text);
      });
}

}  // namespace

// Registers all groups on one binder. None of the lambdas captures anything, so the registration
// can be repeated for the binder of each environment.
void RegisterEngineServiceBindings(Binder& binder) {
  // No group uses a type that another one registers, so their order does not matter. A new Bind
  // function takes effect once it is called here.
  BindPlayerPrefs(binder);
  BindInput(binder);
  BindRandom(binder);
  BindClipboard(binder);
  BindApplication(binder);
  BindFile(binder);
}

}  // namespace Platform
