/*
 * Turns a body of typed values into JSON and back, led by a format text in which each value
 * character stands for one value, low byte first. UnpackBody walks the format along the bytes and
 * PackBody along the JSON values; both use IsValueChar, so they skip the same characters. The Put
 * and Get helpers set the byte order by shifting, whatever order the machine uses. Scramble and
 * Unscramble know nothing of formats and keep their state in the caller's key byte, so the bytes
 * of a stream must pass through them in order and without gaps.
 */
#include "WireCodec.h"

#include <cmath>
#include <cstring>

namespace GameServer {

// With key 0x10 the bytes 01 02 become 11 13 and the key ends at 0x13, ready for the next call on
// the same stream.
void Scramble(uint8_t* bytes, size_t n, uint8_t& key) {
  for (size_t i = 0; i < n; ++i) {
    // Saved before the overwrite, because the key advances by this value and not by the scrambled
    // one.
    const uint8_t p = bytes[i];
    bytes[i] = p ^ key;
    key = static_cast<uint8_t>(key + p);
  }
}

// Recovers the plain byte first and advances the key by it, which keeps both ends in step: 11 13
// with key 0x10 gives 01 02 and again leaves 0x13.
void Unscramble(uint8_t* bytes, size_t n, uint8_t& key) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t p = bytes[i] ^ key;
    bytes[i] = p;
    key = static_cast<uint8_t>(key + p);
  }
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The getters check no length; the caller must know that the bytes are there, as UnpackBody does
// through need.
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t GetU32(const uint8_t* p) {
  // Widened to unsigned before the shift, since a byte of 0x80 or more shifted by 24 as an int
  // would reach the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t GetU64(const uint8_t* p) { return GetU32(p) | (static_cast<uint64_t>(GetU32(p + 4)) << 32); }

std::string Hex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s.push_back(digits[bytes[i] >> 4]);
    s.push_back(digits[bytes[i] & 15]);
  }
  return s;
}

namespace {

// Takes digits of either case, two per byte: "3f" gives 3 * 16 + 15 = 63. An odd length fails at
// once, while a bad digit fails after the earlier pairs were already appended to out.
bool FromHex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2) return false;
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = nib(text[i]), lo = nib(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// strchr also finds the terminating NUL of its text, so a NUL in the format has to be ruled out
// separately.
bool IsValueChar(char c) { return std::strchr("bcChHiIfdsSAU", c) != nullptr && c != '\0'; }

}  // namespace

// Format "bH" over 01 05 00 gives [true, 5] and a used of 3; bytes beyond that are left alone.
// Incomplete means the bytes end inside a value. On any result but Ok, used is not set and values
// may hold the first few entries.
UnpackResult UnpackBody(const uint8_t* bytes, size_t n, std::string_view format, nlohmann::json& values, size_t& used,
                        std::string& error) {
  values = nlohmann::json::array();
  size_t p = 0;
  auto need = [&](size_t k) { return p + k <= n; };
  for (char c : format) {
    if (c == ' ' || c == ',') continue;
    if (!IsValueChar(c)) continue;  // the client logs and skips such characters too
    switch (c) {
      case 'b':
        if (!need(1)) return UnpackResult::Incomplete;
        values.push_back(bytes[p] != 0);
        p += 1;
        break;
      case 'c':
        if (!need(1)) return UnpackResult::Incomplete;
        values.push_back(static_cast<int8_t>(bytes[p]));
        p += 1;
        break;
      case 'C':
        if (!need(1)) return UnpackResult::Incomplete;
        values.push_back(bytes[p]);
        p += 1;
        break;
      case 'h':
      case 'H':
        if (!need(2)) return UnpackResult::Incomplete;
        if (c == 'h')
          values.push_back(static_cast<int16_t>(GetU16(bytes + p)));
        else
          values.push_back(GetU16(bytes + p));
        p += 2;
        break;
      case 'i':
      case 'I':
        if (!need(4)) return UnpackResult::Incomplete;
        if (c == 'i')
          values.push_back(static_cast<int32_t>(GetU32(bytes + p)));
        else
          values.push_back(GetU32(bytes + p));
        p += 4;
        break;
      case 'f': {
        if (!need(4)) return UnpackResult::Incomplete;
        uint32_t bits = GetU32(bytes + p);
        float f;
        // Copies the bit pattern, as a cast would convert the integer's numeric value instead.
        std::memcpy(&f, &bits, 4);
        values.push_back(static_cast<double>(f));
        p += 4;
        break;
      }
      case 'd': {
        if (!need(8)) return UnpackResult::Incomplete;
        uint64_t bits = GetU64(bytes + p);
        double d;
        std::memcpy(&d, &bits, 8);
        values.push_back(d);
        p += 8;
        break;
      }
      case 's':
      case 'S':
      case 'A':
      case 'U': {
        const size_t width = c == 's' ? 1 : (c == 'A' ? 4 : 2);
        if (!need(width)) return UnpackResult::Incomplete;
        // Only the four-byte count of 'A' is read as signed, so it alone can be negative.
        int64_t len =
            width == 1 ? bytes[p] : (width == 2 ? GetU16(bytes + p) : static_cast<int32_t>(GetU32(bytes + p)));
        // Has to come before the casts to size_t below, which would turn a negative length into a
        // huge one.
        if (len < 0) {
          error = "negative length " + std::to_string(len);
          return UnpackResult::Malformed;
        }
        // p still stands at the count, so the count's own width is included: an 's' with count 3
        // needs 4 bytes.
        if (!need(width + static_cast<size_t>(len))) return UnpackResult::Incomplete;
        const uint8_t* body = bytes + p + width;
        if (c == 'U')
          values.push_back(Hex(body, static_cast<size_t>(len)));
        else
          values.push_back(std::string(reinterpret_cast<const char*>(body), static_cast<size_t>(len)));
        p += width + static_cast<size_t>(len);
        break;
      }
    }
  }
  used = p;
  return UnpackResult::Ok;
}

bool PackBody(std::string_view format, const nlohmann::json& values, bool compact, std::vector<uint8_t>& out,
              std::string& error) {
  size_t next = 0;
  for (size_t k = 0; k < format.size(); ++k) {
    const char c = format[k];
    const bool separator = c == ' ' || c == ',';
    // Otherwise next counts value characters only. For "i,s" the text comes from values[2] here,
    // but from values[1] when compact.
    if (!compact) next = k;
    if (separator || !IsValueChar(c)) continue;
    // A missing entry becomes null, which packs as zero, false or an empty text rather than
    // failing.
    nlohmann::json v = next < values.size() ? values[next] : nlohmann::json();
    ++next;
    auto number = [&]() -> double {
      if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
      if (v.is_number()) return v.get<double>();
      return 0;
    };
    switch (c) {
      case 'b': out.push_back(number() != 0 ? 1 : 0); break;
      case 'c':
      // Rounds to the nearest integer, then keeps the low byte: -1 becomes 0xFF and 300 becomes
      // 44.
      case 'C': out.push_back(static_cast<uint8_t>(static_cast<int64_t>(std::nearbyint(number())))); break;
      case 'h':
      case 'H': PutU16(out, static_cast<uint16_t>(static_cast<int64_t>(std::nearbyint(number())))); break;
      case 'i':
      case 'I': PutU32(out, static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(number())))); break;
      case 'f': {
        float f = static_cast<float>(number());
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutU32(out, bits);
        break;
      }
      case 'd': {
        double d = number();
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        PutU64(out, bits);
        break;
      }
      case 's':
      case 'S':
      case 'A':
      case 'U': {
        // Stays empty when the value is not a string, so only a zero count is written.
        std::vector<uint8_t> body;
        if (v.is_string()) {
          const std::string& s = v.get_ref<const std::string&>();
          if (c == 'U') {
            if (!FromHex(s, body)) {
              error = "a U value must be hex digits";
              return false;
            }
          } else {
            body.assign(s.begin(), s.end());
          }
        }
        // The limit for 'A' is the largest signed 32-bit number, because UnpackBody refuses counts
        // above it as negative.
        const size_t max = c == 's' ? 255 : (c == 'A' ? 0x7fffffff : 65535);
        if (body.size() > max) {
          // Values packed before this one stay in out, so a caller must drop the output on
          // failure.
          error = "value too long for its count";
          return false;
        }
        if (c == 's')
          out.push_back(static_cast<uint8_t>(body.size()));
        else if (c == 'A')
          PutU32(out, static_cast<uint32_t>(body.size()));
        else
          PutU16(out, static_cast<uint16_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        break;
      }
    }
  }
  return true;
}

}  // namespace GameServer
