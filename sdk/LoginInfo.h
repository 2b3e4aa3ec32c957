#pragma once
// The account SDK's results as records: a login result (LoginInfo) and a pay result (PayInfo), filled
// from the SDK's Java result objects and queued inside the success events; and two records the
// scripts may make (PhoneBindInfo, IDCardInfo). Thread-compatible: a record is built completely on
// the Java callback thread before it is queued, and belongs to the script after it is dequeued.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/java/JavaObject.h"

namespace QXGame::Union {

class LoginInfo : public std::enable_shared_from_this<LoginInfo> {
 public:
  std::string ticket;
  std::string mirvId;
  std::string inputUserId;
  std::string autoLoginSessionKey;  // never filled by the host
  int32_t RealNameStatus = 0;

  // Reads "ticket", "mirvId" and "inputUserId" (texts) and "RealNameStatus" (an Integer) through the
  // result's get(key). When any read fails (a key missing, a value of another kind, a Java
  // exception) it logs ">>>>>>>>>>>>>>>>>>>>>> loginInfoError" and the failure, and clears ticket,
  // mirvId and RealNameStatus (inputUserId keeps what was read); it never throws. Returns itself.
  LoginInfo* SetUp(const std::shared_ptr<Platform::Java::JavaObject>& jsonObject);
};

class PayInfo {
 public:
  std::optional<std::string> orderId;
  std::optional<std::string> appOrderId;

  // getOrderId(), then getAppOrderId(); a failure is logged as an error, the fields keep what was
  // read before it. Never throws.
  void SetUp(const std::shared_ptr<Platform::Java::JavaObject>& jsonObject);
};

class PhoneBindInfo {
 public:
  explicit PhoneBindInfo(std::shared_ptr<Platform::Java::JavaObject> info) : info(std::move(info)) {}
  std::shared_ptr<Platform::Java::JavaObject> getInfo() const { return info; }
  const std::shared_ptr<Platform::Java::JavaObject> info;
};

class IDCardInfo {
 public:
  explicit IDCardInfo(const std::shared_ptr<Platform::Java::JavaObject>&) {}
};

}  // namespace QXGame::Union
