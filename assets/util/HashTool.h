#pragma once
// SHA-1 of bytes. Thread-safe.
#include <optional>
#include <string>

#include "platform/engine/ScriptValue.h"

class HashTool {
 public:
  // Each digest byte in upper-case hex without a leading zero (0A 00 FF gives A0FF), so 20 to 40
  // characters; "" on any failure, an absent input included.
  static std::string GetSha1(const std::optional<Platform::ScriptBytes>& bytes);
};
