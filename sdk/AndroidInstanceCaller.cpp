/*
 * Wraps each Java call in a closure, hands it to the UI thread and turns its exceptions into log
 * lines. Every call goes through Post; the typed ones add a PendingCall that reads the result,
 * logs it and may store it in a map. The two maps are the path back to other threads: a later
 * GetSavedString or GetSavedBoolean finds what the UI thread stored. A read made before the posted
 * call has run sees the earlier value or the default.
 */
#include "sdk/AndroidInstanceCaller.h"

#include <charconv>
#include <stdexcept>
#include <thread>

#include "platform/engine/Log.h"
#include "sdk/AndroidBridge.h"

namespace QXGame::Union {

using Platform::Log;

namespace {

std::string TextOf(bool v) { return v ? "true" : "false"; }
std::string TextOf(int32_t v) { return std::to_string(v); }
std::string TextOf(int64_t v) { return std::to_string(v); }
// A missing text is logged as "null", which looks the same in the log as the text "null".
std::string TextOf(const Platform::Java::JavaText& v) { return v.value_or("null"); }

void LogFailure(const std::string& methodName, const std::exception& e) {
  Log::Error("[DravoSDK] Exception runnable call method: " + methodName);
  Log::Error(std::string("[DravoSDK] Exception msg: ") + e.what());
}

// A pending typed call: what it runs with, and the value it got when it ran on the posting thread.
template <class T>
struct PendingCall {
  std::shared_ptr<AndroidInstanceCaller> caller;
  std::string methodName;
  Platform::Java::JavaArgs args;
  std::shared_ptr<SavedResults<T>> map;
  std::function<bool(const T&)> saveable;
  std::thread::id poster;
  std::optional<T> inlineValue;  // written only by the posting thread itself

  // A throw from the Java call leaves before anything is logged or stored and ends in the catch
  // inside Post, so the map keeps its earlier value.
  void Run() {
    T value = caller->instance->Call<T>(methodName, args);
    // The poster may be reading inlineValue while the UI thread is here, so a write from another
    // thread would be a data race.
    if (std::this_thread::get_id() == poster) inlineValue = value;
    Log::Info("[DravoSDK]Get Meathd " + methodName + " Value " + TextOf(value));
    if (!map) return;
    // An empty filter accepts every value, which is how CallAndString saves both true and false.
    if (saveable && !saveable(value)) {
      Log::Info("[DravoSDK]Save fail Meathd " + methodName + " Value " + TextOf(value));
      return;
    }
    Log::Info("[DravoSDK]Save Meathd " + methodName + " Value " + TextOf(value));
    map->Save(methodName, value);
  }
};

}  // namespace

AndroidInstanceCaller::AndroidInstanceCaller(std::shared_ptr<Platform::Java::JavaObject> instance)
    : instance(std::move(instance)),
      m_stringMap(std::make_shared<SavedResults<JavaText>>()),
      m_booleanMap(std::make_shared<SavedResults<bool>>()) {}

void AndroidInstanceCaller::Post(const std::string& methodName, std::function<void()> body) {
  // Owns copies of the name and the body, because the closure may run long after Post has
  // returned. It catches on the thread that runs it; the try below covers only the posting itself.
  auto run = [methodName, body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& e) {
      LogFailure(methodName, e);
    }
  };
  try {
    // Checked before posting, so a null object is logged on the caller's thread and the body never
    // runs.
    if (!instance) throw std::invalid_argument("the Java object is null");
    AndroidBridge::RunOnUiThread(std::move(run));
  } catch (const std::exception& e) {
    LogFailure(methodName, e);
  }
}

void AndroidInstanceCaller::Call(const std::string& methodName, JavaArgs args) {
  Post(methodName, [self = shared_from_this(), methodName, args = std::move(args)] {
    Log::Info("[DravoSDK] runnable call method: " + methodName);
    self->instance->Call(methodName, args);
  });
}

template <class T>
T AndroidInstanceCaller::CallAndSave(const std::string& methodName, std::shared_ptr<SavedResults<T>> map,
                                     std::function<bool(const T&)> saveable, JavaArgs args) {
  // Shared between this function and the posted closure: the closure may outlive this call, and
  // this function still reads inlineValue after the post.
  auto pending = std::make_shared<PendingCall<T>>(PendingCall<T>{shared_from_this(), methodName, std::move(args),
                                                                  std::move(map), std::move(saveable),
                                                                  std::this_thread::get_id(), std::nullopt});
  Log::Info("[DravoSDK] Add task to java thread " + methodName);
  Post(methodName, [pending] { pending->Run(); });
  // Set only when the post ran the call at once, on this thread.
  return pending->inlineValue.value_or(T{});
}

template <class T>
T AndroidInstanceCaller::CallTyped(const std::string& methodName, JavaArgs args) {
  return CallAndSave<T>(methodName, nullptr, nullptr, std::move(args));
}

// The template bodies live in this file, so other files can link only against the types
// instantiated here; a new result type needs its own line, and a TextOf overload for the log.
template bool AndroidInstanceCaller::CallTyped<bool>(const std::string&, JavaArgs);
template int32_t AndroidInstanceCaller::CallTyped<int32_t>(const std::string&, JavaArgs);
template int64_t AndroidInstanceCaller::CallTyped<int64_t>(const std::string&, JavaArgs);
template Platform::Java::JavaText AndroidInstanceCaller::CallTyped<Platform::Java::JavaText>(const std::string&,
                                                                                             JavaArgs);

void AndroidInstanceCaller::CallAndSaveBoolean(const std::string& methodName, JavaArgs args) {
  CallAndSave<bool>(methodName, m_booleanMap, [](const bool&) { return true; }, std::move(args));
}

void AndroidInstanceCaller::CallAndSaveString(const std::string& methodName, JavaArgs args) {
  // The null test comes first because dereferencing a missing text is undefined. With "c-1" saved,
  // a later "" or none is refused and "c-1" stays.
  CallAndSave<JavaText>(methodName, m_stringMap, [](const JavaText& v) { return v && !v->empty(); }, std::move(args));
}

void AndroidInstanceCaller::CallAndString(const std::string& methodName, JavaArgs args) {
  CallAndSave<bool>(methodName, m_booleanMap, nullptr, std::move(args));
}

std::string AndroidInstanceCaller::GetSavedString(const std::string& methodName) const {
  // Two layers of optional: the outer one is empty when nothing was saved under this name, the
  // inner one when the saved text itself is none. Only the first case is logged.
  if (std::optional<JavaText> saved = m_stringMap->Find(methodName)) return saved->value_or("");
  Log::Info("[DravoSDK]fail to get " + methodName + " result");
  return "";
}

bool AndroidInstanceCaller::GetSavedBoolean(const std::string& methodName) const {
  return m_booleanMap->Find(methodName).value_or(false);
}

void AndroidInstanceCaller::showPay(float price, const std::string& item, const std::string& user,
                                    const std::string& serverName, const std::string& orderId,
                                    const std::string& anothersno, const std::string& extension) {
  char number[32];
  // Writes the shortest digits that read back as the same float, so 6.5f gives "6.5", with no
  // terminating zero; hence the string is built from the two pointers. On an error the price is
  // logged as empty text.
  auto [end, ec] = std::to_chars(number, number + sizeof number, price);
  Log::Info("[DravoSDK] showPay item: " + item + " price: " + std::string(number, ec == std::errc() ? end : number));
  // The activity is fetched inside the body, on the UI thread, so a failure there is logged like
  // any other failed call.
  Post("showPay", [self = shared_from_this(), price, item, user, serverName, orderId, anothersno, extension] {
    self->instance->Call("showPay", {AndroidBridge::GetActivity(), price, item, user, serverName, orderId, anothersno,
                                     extension});
  });
}

}  // namespace QXGame::Union
