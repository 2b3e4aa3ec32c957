#pragma once
// A user-info record: the fields a user log carries, by key, for the user-info type that also names
// its Java holder class. Thread-compatible: made and filled on the main thread, read by the posted
// user log on the UI thread afterwards.
#include <cstdint>
#include <map>
#include <string>

namespace QXGame::Union {

class PJUserInfo {
 public:
  explicit PJUserInfo(std::string infoType) : m_userInfoType(std::move(infoType)) {}
  virtual ~PJUserInfo() = default;

  const std::string& userInfoType() const { return m_userInfoType; }

  virtual void setKeyValue(const std::string& key, const std::string& value) = 0;
  virtual void setKeyValue(const std::string& key, float value) = 0;
  virtual void setKeyValueInt(const std::string& key, int32_t value) = 0;

 private:
  std::string m_userInfoType;
};

// Keeps the values in the host and makes no SDK call (the record of platforms without the Java SDK).
class PJUserInfoIOS : public PJUserInfo {
 public:
  using PJUserInfo::PJUserInfo;

  void setKeyValue(const std::string& key, const std::string& value) override { m_strMap[key] = value; }
  void setKeyValue(const std::string& key, float value) override { m_numMap[key] = value; }
  // Stored as a float, like every number.
  void setKeyValueInt(const std::string& key, int32_t value) override { m_numMap[key] = static_cast<float>(value); }

  std::string GetString(const std::string& key, const std::string& failString) const {
    auto it = m_strMap.find(key);
    return it == m_strMap.end() ? failString : it->second;
  }
  float GetNumber(const std::string& key, float failNumber) const {
    auto it = m_numMap.find(key);
    return it == m_numMap.end() ? failNumber : it->second;
  }

 private:
  std::map<std::string, std::string> m_strMap;
  std::map<std::string, float> m_numMap;
};

}  // namespace QXGame::Union
