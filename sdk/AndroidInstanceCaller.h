#pragma once
// Calls on one Java object posted to the Android UI thread, and the results of those calls saved by
// method name. Thread-safe: the scripts call from the main thread; the posted bodies run on the UI
// thread and write the saved-result maps under their mutexes.
//
// A posted call keeps this caller, its arguments (copied when the call is made) and its map alive
// until it has run; nothing waits for it. Its failures stay on the UI thread: logged as
// "[DravoSDK] Exception runnable call method: <name>" and "[DravoSDK] Exception msg: <message>", and
// nothing is saved. A call that cannot even be posted (no activity) is logged the same way.
//
// The typed posted calls (Call<T>, CallAndSave<T>) return the default of T, unless the caller is the
// UI thread itself: then the call has already run inside the post and its value is returned. A value
// written by the UI thread for another caller is never read here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/java/JavaObject.h"
#include "sdk/SavedResults.h"

namespace QXGame::Union {

class AndroidInstanceCaller : public std::enable_shared_from_this<AndroidInstanceCaller> {
 public:
  using JavaArgs = Platform::Java::JavaArgs;
  using JavaText = Platform::Java::JavaText;

  // REQUIRES: made by std::make_shared (posted calls share ownership).
  explicit AndroidInstanceCaller(std::shared_ptr<Platform::Java::JavaObject> instance);

  // The wrapped Java object.
  const std::shared_ptr<Platform::Java::JavaObject> instance;

  // Posts the Java call `methodName` (its result, if any, dropped).
  void Call(const std::string& methodName, JavaArgs args);
  // T: bool, int32_t, int64_t, JavaText. CallAndSave<T> with no map and no filter.
  template <class T>
  T CallTyped(const std::string& methodName, JavaArgs args);
  // Posts the call; on the UI thread logs "[DravoSDK]Get Meathd <name> Value <value>", then saves the
  // value under the method name in `map` (when given) if `saveable` (when given) accepts it, else logs
  // "[DravoSDK]Save fail Meathd ..." and keeps what the map held.
  template <class T>
  T CallAndSave(const std::string& methodName, std::shared_ptr<SavedResults<T>> map,
                std::function<bool(const T&)> saveable, JavaArgs args);

  // A boolean Java method, its every result saved in the boolean map.
  void CallAndSaveBoolean(const std::string& methodName, JavaArgs args);
  // A text Java method, saved in the text map when it is neither none nor empty.
  void CallAndSaveString(const std::string& methodName, JavaArgs args);
  // The same as CallAndSaveBoolean (a boolean method saved without a filter).
  void CallAndString(const std::string& methodName, JavaArgs args);

  // Caller's thread, no Java call: the saved text, or "" with "[DravoSDK]fail to get <name> result".
  std::string GetSavedString(const std::string& methodName) const;
  // The saved boolean, or false.
  bool GetSavedBoolean(const std::string& methodName) const;

  // Logs the item and the price, then posts `showPay(activity, price as a Java float, item, user,
  // serverName, orderId, anothersno, extension)`.
  void showPay(float price, const std::string& item, const std::string& user, const std::string& serverName,
               const std::string& orderId, const std::string& anothersno, const std::string& extension);

 private:
  void Post(const std::string& methodName, std::function<void()> body);

  const std::shared_ptr<SavedResults<JavaText>> m_stringMap;
  const std::shared_ptr<SavedResults<bool>> m_booleanMap;
};

}  // namespace QXGame::Union
