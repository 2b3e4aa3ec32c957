/*
 * Looks up the activity class, fetches its live instance and turns the boolean answer of
 * joinQQGroup into one of two callbacks, logging along the way.
 */
#include "sdk/JoinQQ.h"

#include "platform/engine/Log.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaObject.h"

void JoinQQ::JoinQQGroup(const std::string& key, const std::string&, const std::string&,
                         const std::function<void()>& success, const std::function<void()>& fail) {
  using Platform::Log;
  Log::Info("JoinQQGroup " + key);
  auto cls = Platform::Java::JavaClass::ForName(kActivityClass);
  Log::Info("[JoinQQ] class: " + cls->Name());
  auto activity = cls->CallStatic<std::shared_ptr<Platform::Java::JavaObject>>("GetInstance");
  Log::Info("[JoinQQ] activity: " + (activity ? activity->ToString() : std::string("null")));
  // Without an activity this throws and neither callback runs; `fail` is kept for a joinQQGroup
  // call that answered false.
  if (!activity) throw std::runtime_error("[JoinQQ] " + std::string(kActivityClass) + ".GetInstance() gave none");
  if (activity->Call<bool>("joinQQGroup", {key})) {
    Log::Info("加群跳转成功！");
    if (success) success();
  } else {
    Log::Info("加群跳转失败！");
    if (fail) fail();
  }
}
