/*
 * Converts text, bytes, numbers and host addresses for scripts. The public functions share a few
 * small helpers at the top and keep no state between calls. Fmt walks its pattern once and gets
 * each argument's text from ValueText. GetIp is ResolveHostAddresses followed by FirstIpv4, so the
 * choice of address can also run on a given list without a name lookup.
 */
#include "assets/util/StringHelper.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "assets/util/Digest.h"
#include "platform/engine/Log.h"

namespace {
// The string is taken to hold UTF-8 already, so its bytes pass through unconverted. Three public
// functions share this and give equal results.
Platform::ScriptBytes BytesOf(const std::string& s) {
  return Platform::ScriptBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// A fixed ASCII set, so the answer does not depend on the locale as isspace does.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string NumberText(double v) {
  // Handled before to_chars, which would spell these values "nan" and "inf".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ValueText(const Platform::ScriptValue& v) {
  using K = Platform::ScriptValue::Kind;
  switch (v.GetKind()) {
    case K::Empty:
    case K::Null: return "";
    case K::Bool: return v.Get<bool>() ? "True" : "False";
    case K::Int32: return std::to_string(v.Get<int32_t>());
    case K::UInt32: return std::to_string(v.Get<uint32_t>());
    case K::Int64: return std::to_string(v.Get<int64_t>());
    case K::UInt64: return std::to_string(v.Get<uint64_t>());
    case K::Float: return NumberText(v.Get<float>());
    case K::Double: return NumberText(v.Get<double>());
    case K::String: return v.Get<std::string>();
    // Byte arrays, arrays and host objects yield a fixed word, not their contents.
    case K::Bytes: return "System.Byte[]";
    case K::Array: return "System.Object[]";
    case K::HostObject: return "[object]";
  }
  return "";
}
}  // namespace

Platform::ScriptBytes StringHelper::ToBytes(const std::string& str) { return BytesOf(str); }
Platform::ScriptBytes StringHelper::ToByteArray(const std::string& str) { return BytesOf(str); }
Platform::ScriptBytes StringHelper::ToUtf8(const std::string& str) { return BytesOf(str); }

Platform::ScriptBytes StringHelper::HexToBytes(const std::string& hexString) {
  // An even length also guarantees that index 2 * i + 1 below stays in range.
  if (hexString.size() % 2 != 0) {
    throw std::invalid_argument("The binary key cannot have an odd number of digits: " + hexString);
  }
  std::vector<uint8_t> out(hexString.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    char a = hexString[2 * i], b = hexString[2 * i + 1];
    int value;
    // One blank per pair is accepted on either side: " A" and "A " both give 0A. Two blanks match
    // no branch and throw.
    if (HexValue(a) >= 0 && HexValue(b) >= 0) value = HexValue(a) * 16 + HexValue(b);
    else if (IsSpace(a) && HexValue(b) >= 0) value = HexValue(b);
    else if (HexValue(a) >= 0 && IsSpace(b)) value = HexValue(a);
    else throw std::invalid_argument("Input string was not in a correct format.");
    out[i] = static_cast<uint8_t>(value);
  }
  return Platform::ScriptBytes(std::move(out));
}

std::string StringHelper::Fmt(const std::string& text, const std::vector<Platform::ScriptValue>& args) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Placeholders are skipped whole at the end of the loop, so a closing brace met here is either
    // the first half of "}}" or an error.
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        out.push_back('}');
        ++i;
        continue;
      }
      throw std::invalid_argument("Input string was not in a correct format.");
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    size_t close = text.find('}', i);
    if (close == std::string::npos) throw std::invalid_argument("Input string was not in a correct format.");
    std::string_view inner(text.data() + i + 1, close - i - 1);
    size_t index = 0;
    // Parsing into an unsigned type accepts digits alone, so "{-1}" and "{}" fail. Checking p as
    // well rejects trailing text such as "{0:x}".
    auto [p, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
    if (ec != std::errc() || p != inner.data() + inner.size()) {
      throw std::invalid_argument("Input string was not in a correct format.");
    }
    if (index >= args.size()) {
      throw std::invalid_argument(
          "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    }
    // Inserted text is not scanned again, so a value containing "{0}" appears literally.
    out += ValueText(args[index]);
    i = close;
  }
  return out;
}

std::string StringHelper::ConvertByteLength(int64_t byteLenth) {
  char buf[64];
  // Negative sizes end here too: -5 gives "-5.00B".
  if (byteLenth < 1024) {
    std::snprintf(buf, sizeof buf, "%.2fB", static_cast<double>(byteLenth));
    return buf;
  }
  float x = static_cast<float>(byteLenth) / 1024.0f;
  // The unit is chosen before rounding: 1048575 / 1024 is just under 1024, so it prints as
  // "1024.00KB" and not "1.00M".
  if (x < 1024) {
    std::snprintf(buf, sizeof buf, "%.2fKB", static_cast<double>(x));
    return buf;
  }
  x /= 1024.0f;
  if (x < 1024) {
    std::snprintf(buf, sizeof buf, "%.2fM", static_cast<double>(x));
    return buf;
  }
  // The last unit has no upper bound: 2^40 bytes give "1024.00G".
  x /= 1024.0f;
  std::snprintf(buf, sizeof buf, "%.2fG", static_cast<double>(x));
  return buf;
}

// No key takes part, so equal texts give equal results.
std::string StringHelper::EncryptString(const std::string& str) { return Digest::Md5Hex(str.data(), str.size()); }

std::string StringHelper::FirstIpv4(const std::vector<Address>& addresses) {
  for (const Address& a : addresses) {
    if (a.ipv6) {
      Platform::Log::Info(a.text);
      continue;
    }
    // The walk ends at the first IPv4 address, so IPv6 entries behind it are not logged.
    return a.text;
  }
  return "";
}

std::vector<StringHelper::Address> StringHelper::ResolveHostAddresses() {
  char host[256] = {};
  // The last byte of the zeroed buffer is held back, so the name stays terminated even if it is
  // cut.
  if (gethostname(host, sizeof host - 1) != 0) throw std::runtime_error("GetIp: the host name is not available");
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo would list each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (int rc = getaddrinfo(host, nullptr, &hints, &list); rc != 0) {
    throw std::runtime_error(std::string("GetIp: ") + host + ": " + gai_strerror(rc));
  }
  std::vector<Address> out;
  for (addrinfo* a = list; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a->ai_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
      out.push_back({false, text});
    } else if (a->ai_family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr, text, sizeof text);
      out.push_back({true, text});
    }
  }
  // The texts were copied into out, so the list can go.
  freeaddrinfo(list);
  return out;
}

std::string StringHelper::GetIp() { return FirstIpv4(ResolveHostAddresses()); }
