/*
 * Copies fields out of the SDK's Java result objects into plain records. Both SetUp methods catch
 * and log a failed read, so a failure shows only in the log and in the fields left behind.
 */
#include "sdk/LoginInfo.h"

#include <stdexcept>

#include "platform/engine/Log.h"

namespace QXGame::Union {

using Platform::Log;
using Platform::Java::JavaObject;
using Platform::Java::JavaText;

namespace {

// Turns a null answer into an exception, so one missing key ends the whole read in SetUp's catch
// block.
std::string Required(const std::shared_ptr<JavaObject>& result, const char* key) {
  JavaText value = result->Call<JavaText>("get", {key});
  if (!value) throw std::runtime_error(std::string("the login result has no ") + key);
  return *value;
}

}  // namespace

LoginInfo* LoginInfo::SetUp(const std::shared_ptr<JavaObject>& jsonObject) {
  try {
    if (!jsonObject) throw std::invalid_argument("the login result is null");
    ticket = Required(jsonObject, "ticket");
    mirvId = Required(jsonObject, "mirvId");
    inputUserId = Required(jsonObject, "inputUserId");
    // The number arrives as a boxed object, so it is checked for null before ToString and intValue
    // are called on it.
    std::shared_ptr<JavaObject> status = jsonObject->Call<std::shared_ptr<JavaObject>>("get", {"RealNameStatus"});
    if (!status) throw std::runtime_error("the login result has no RealNameStatus");
    Log::Info("retInt" + status->ToString());
    RealNameStatus = status->Call<int32_t>("intValue");
    Log::Info(">>>>>>>>>>>>>>> login " + std::to_string(RealNameStatus) + " " + mirvId);
  } catch (const std::exception& e) {
    Log::Error(">>>>>>>>>>>>>>>>>>>>>> loginInfoError");
    Log::Error(e.what());
    ticket.clear();
    mirvId.clear();
    RealNameStatus = 0;
  }
  return this;
}

void PayInfo::SetUp(const std::shared_ptr<JavaObject>& jsonObject) {
  try {
    if (!jsonObject) throw std::invalid_argument("the pay result is null");
    // Unlike in Required, a null text is no error here: the field is just left empty.
    orderId = jsonObject->Call<JavaText>("getOrderId");
    appOrderId = jsonObject->Call<JavaText>("getAppOrderId");
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

}  // namespace QXGame::Union
