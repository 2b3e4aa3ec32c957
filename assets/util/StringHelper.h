#pragma once
// Text and byte helpers for the scripts. Thread-safe (no state), except GetIp, which logs.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ScriptValue.h"

class StringHelper {
 public:
  // The text's bytes in the default encoding (UTF-8).
  static Platform::ScriptBytes ToBytes(const std::string& str);
  static Platform::ScriptBytes ToByteArray(const std::string& str);
  static Platform::ScriptBytes ToUtf8(const std::string& str);

  // Hex digit pairs to bytes; white space around the digits of a pair is allowed (" A" is 0A).
  // Throws std::invalid_argument "The binary key cannot have an odd number of digits: <text>" for an odd
  // length and std::invalid_argument "Input string was not in a correct format." for a pair that is no
  // hex number.
  static Platform::ScriptBytes HexToBytes(const std::string& hexString);

  // Composite formatting: {0}, {1}, ... replaced by the values' texts ({{ and }} are literal braces;
  // booleans read True and False, numbers as the shortest text that reads back, null as ""). Throws
  // std::invalid_argument for a placeholder whose index has no value or a brace out of place.
  static std::string Fmt(const std::string& text, const std::vector<Platform::ScriptValue>& args);

  // 512.00B, 1.50KB, 3.25M, 2.00G: single-precision division by 1024 per step, two decimals with '.'.
  static std::string ConvertByteLength(int64_t byteLenth);

  // The MD5 of the text's UTF-8 bytes, 32 lower-case hex digits.
  static std::string EncryptString(const std::string& str);

  // The first IPv4 address of this machine's host name, dotted; "" when it has none. IPv6 addresses on
  // the way are logged at info level and skipped. Throws std::runtime_error when the name does not
  // resolve.
  static std::string GetIp();

  // One resolved address: the family and its text.
  struct Address {
    bool ipv6 = false;
    std::string text;
  };
  // GetIp's walk over a given address list.
  static std::string FirstIpv4(const std::vector<Address>& addresses);
  static std::vector<Address> ResolveHostAddresses();

  // Each item's text followed by ",".
  template <class T>
  static std::string ListToString(const std::vector<T>& list) {
    std::ostringstream out;
    for (const T& item : list) out << item << ",";
    return out.str();
  }
};
