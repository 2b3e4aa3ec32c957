/*
 * Pins the redaction with pairs of input and expected output, including texts that must come back
 * unchanged, and checks that a second pass changes nothing.
 */
#include "sdk/LogRedaction.h"

#include <gtest/gtest.h>

namespace {

using QXGame::Union::RedactSecrets;

TEST(LogRedaction, HidesTheValuesOfSecretKeysAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"uid":"10001","token":"tk-9f8e"})", R"({"uid":"10001","token":"***"})"},
      {R"({"sessionId" : "a\"b", "code":0})", R"({"sessionId" : "***", "code":0})"},
      {R"({"access_token":12345,"sign":"zz"})", R"({"access_token":***,"sign":"***"})"},
      {"uid=7&ticket=T-1&ok=1", "uid=7&ticket=***&ok=1"},
      {"Token: abc def", "Token: *** def"},
      {R"(data={\"token\":\"x\"})", R"(data={\"token\":\"***\"})"},  // escaped JSON inside a text
      {R"({"auth":{"k":"v"}})", R"({"auth":{"k":"v"}})"},               // objects stay
      {"login ok", "login ok"},
      {"tokens are fine", "tokens are fine"},  // no separator: not a key
      {R"({"password":"unterminated)", R"({"password":"***)"},
      {"", ""},
      {"appKey=k1;designer=x", "appKey=***;designer=x"},
  };
  // The input is streamed as the message, so a failure names its case.
  for (const auto& [in, out] : cases) EXPECT_EQ(RedactSecrets(in), out) << in;
}

// The second pass finds the same keys and replaces "***" with "***". `sid` matches no secret name
// and keeps its 1.
TEST(LogRedaction, IsIdempotent) {
  const std::string once = RedactSecrets(R"({"token":"a","pwd":"b"} sid=1&session=2)");
  EXPECT_EQ(RedactSecrets(once), once);
}

}  // namespace
