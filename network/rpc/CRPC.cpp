/*
 * Converts between a script's value list and the bytes of a message, driven by a format string in
 * both directions. Packing starts in l_pack, which takes a pooled buffer, writes the function id
 * and lets PackValues convert and append the values before the buffer goes to the connection.
 * Unpacking reads from a given position without consuming anything, so a body that is still
 * incomplete can be tried again later. Packing reports bad input by throwing, while unpacking
 * reports a short buffer by returning -1.
 */
#include "network/rpc/CRPC.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "network/common/CBufferMgr.h"
#include "network/rpc/RPCConnection.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::RPC {

using Platform::ScriptValue;
using Kind = Platform::ScriptValue::Kind;

namespace {

const Common::TextEncoding* Utf8() {
  static const Common::TextEncoding* utf8 = Common::TextEncoding::UTF8();
  return utf8;
}

// T decides how many bytes are read. The slot is assigned only after a successful read, so a
// failed one leaves it empty.
template <class T>
bool ReadNumber(Common::CBuffer& buffer, int32_t& p, ScriptValue& slot) {
  T v{};
  if (!buffer.TryGet(v, p)) return false;
  slot = ScriptValue(v);
  return true;
}

// The three text characters differ only in the width of the count before the bytes. The optional
// is dereferenced only when the read succeeded.
bool ReadText(Common::CBuffer& buffer, char c, int32_t& p, ScriptValue& slot) {
  std::optional<std::string> text;
  bool ok = c == 's'   ? buffer.TryGet(text, p, Utf8())
            : c == 'S' ? buffer.TryGetWString(text, p, Utf8())
                       : buffer.TryGetAString(text, p, Utf8());
  if (ok) slot = ScriptValue(std::move(*text));
  return ok;
}

}  // namespace

int32_t CRPC::l_unpack(Common::CBuffer& buffer, int32_t beginindex, int64_t& nReadLen, std::string_view lpszArgFormat,
                       LuaRPC& rpc) {
  // An array the record already holds is reused (the parser hands in recycled ones).
  Platform::ScriptArray& datas = rpc.datas ? *rpc.datas : rpc.datas.emplace();
  // Drops the values of a recycled array and gives every format character an empty slot. Since n
  // grows at most once per character, datas[n] stays in range.
  datas.assign(lpszArgFormat.size(), ScriptValue());
  int32_t p = beginindex;
  int32_t n = 0;
  bool complete = true;
  for (char c : lpszArgFormat) {
    ScriptValue& slot = datas[static_cast<size_t>(n)];
    bool ok = true;
    switch (c) {
      // Moves on without raising n, so the next value takes this slot: "i,i" fills slots 0 and 1
      // and leaves slot 2 empty.
      case ' ':
      case ',': continue;
      case 'b': {
        bool v = false;
        ok = buffer.TryGet(v, p);
        if (ok) slot = ScriptValue(v);
        break;
      }
      case 'c': {
        uint8_t v = 0;
        ok = buffer.TryGet(v, p);
        // The byte is read unsigned and gets its sign here: 0xFF becomes -1, where 'C' gives 255.
        if (ok) slot = ScriptValue(static_cast<int32_t>(static_cast<int8_t>(v)));
        break;
      }
      case 'C': {
        uint8_t v = 0;
        ok = buffer.TryGet(v, p);
        if (ok) slot = ScriptValue(static_cast<int32_t>(v));
        break;
      }
      case 'h': {
        int16_t v = 0;
        ok = buffer.TryGet(v, p);
        if (ok) slot = ScriptValue(static_cast<int32_t>(v));
        break;
      }
      case 'H': {
        uint16_t v = 0;
        ok = buffer.TryGet(v, p);
        if (ok) slot = ScriptValue(static_cast<int32_t>(v));
        break;
      }
      case 'i': ok = ReadNumber<int32_t>(buffer, p, slot); break;
      case 'I': ok = ReadNumber<uint32_t>(buffer, p, slot); break;
      case 'f': ok = ReadNumber<float>(buffer, p, slot); break;
      case 'd': ok = ReadNumber<double>(buffer, p, slot); break;
      case 's':
      case 'S':
      case 'A': ok = ReadText(buffer, c, p, slot); break;
      case 'U': {
        std::optional<Platform::ScriptBytes> bytes;
        ok = buffer.TryGetUBytes(bytes, p);
        if (ok) slot = ScriptValue(std::move(*bytes));
        break;
      }
      default: Platform::Log::Error("bad argment"); continue;
    }
    // This stands outside the switch, so its break ends the whole loop at the first value that
    // could not be read.
    if (!ok) {
      complete = false;
      break;
    }
    ++n;
  }
  // Values already read are dropped too, so a caller gets the full set or none. The clear must
  // come before the reset, because datas refers to the array that the reset destroys.
  if (!complete) {
    nReadLen = 0;
    datas.clear();
    rpc.datas.reset();
    rpc.len = 0;
    return -1;
  }
  // p counts from the read head, not from beginindex. For "i" at index 2, p ends at 6, so nReadLen
  // is 4 and rpc.len is 6.
  nReadLen = static_cast<int64_t>(p) - beginindex;
  rpc.len = p;
  return n;
}

// ---- Packing ---------------------------------------------------------------------------------------

namespace {

// Being noreturn, it can end a switch branch in the converters without a return value. The
// position k counts from 0 and includes separators.
[[noreturn]] void BadValue(char c, size_t k, const std::string& why) {
  throw std::invalid_argument(std::string("l_pack: the value at position ") + std::to_string(k) + " for '" + c + "' " +
                              why);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A text read as a decimal number: an integer for the integer characters, any decimal for f and d.
double ParseNumberText(std::string_view text, bool integer, char c, size_t k) {
  std::string_view t = Trim(text);
  // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) BadValue(c, k, "is a text that is no number");
  // The digits are checked by hand because the parse below is a floating-point one, which would
  // also take "4.5" or "1e3". A lone "-" is refused as well.
  if (integer) {
    size_t i = t.front() == '-' ? 1 : 0;
    if (i == t.size()) BadValue(c, k, "is a text that is no number");
    for (; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') BadValue(c, k, "is a text that is no integer");
  }
  double d = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (ec == std::errc::result_out_of_range)
    throw std::overflow_error(std::string("l_pack: the value at position ") + std::to_string(k) +
                              " is out of range for '" + c + "'");
  // The parse must use up the whole text; "12x" stops at the x and is refused.
  if (ec != std::errc() || ptr != t.data() + t.size()) BadValue(c, k, "is a text that is no number");
  return d;
}

// Integer characters: absent is 0, a boolean 1 or 0, a fraction rounds half to even, a text is read
// as a decimal integer; out of [lo, hi] is an error.
int64_t ToInteger(const ScriptValue& v, char c, size_t k, int64_t lo, int64_t hi) {
  auto outOfRange = [&]() {
    throw std::overflow_error(std::string("l_pack: the value at position ") + std::to_string(k) +
                              " is out of range for '" + c + "'");
  };
  switch (v.GetKind()) {
    case Kind::Empty:
    case Kind::Null: return 0;
    case Kind::Bool: return v.Get<bool>() ? 1 : 0;
    // 64-bit integers are compared as integers, since a double cannot hold each of them exactly.
    case Kind::Int64: {
      int64_t x = v.Get<int64_t>();
      if (x < lo || x > hi) outOfRange();
      return x;
    }
    case Kind::UInt64: {
      uint64_t x = v.Get<uint64_t>();
      if (x > static_cast<uint64_t>(hi)) outOfRange();
      return static_cast<int64_t>(x);
    }
    case Kind::Int32:
    case Kind::UInt32:
    case Kind::Float:
    case Kind::Double:
    case Kind::String: {
      double d = v.GetKind() == Kind::String ? ParseNumberText(v.Get<std::string>(), true, c, k) : v.AsDouble();
      // NaN compares false against both bounds and would otherwise reach the integer cast.
      if (!std::isfinite(d)) outOfRange();
      double r = std::nearbyint(d);  // the default rounding mode: to nearest, half to even
      // The range is checked after rounding: for 'c', 127.4 becomes 127 and fits, while 127.5
      // becomes 128 and is an error. The bounds that PackValues passes have at most 32 bits, so a
      // double holds them exactly.
      if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) outOfRange();
      return static_cast<int64_t>(r);
    }
    default: BadValue(c, k, "is not a number");
  }
}

double ToReal(const ScriptValue& v, char c, size_t k) {
  switch (v.GetKind()) {
    case Kind::Empty:
    case Kind::Null: return 0;
    case Kind::Bool: return v.Get<bool>() ? 1 : 0;
    case Kind::String: return ParseNumberText(v.Get<std::string>(), false, c, k);
    case Kind::Int32:
    case Kind::UInt32:
    case Kind::Int64:
    case Kind::UInt64:
    case Kind::Float:
    case Kind::Double: return v.AsDouble();
    default: BadValue(c, k, "is not a number");
  }
}

bool ToBool(const ScriptValue& v, char c, size_t k) {
  switch (v.GetKind()) {
    case Kind::Empty:
    case Kind::Null: return false;
    case Kind::Bool: return v.Get<bool>();
    case Kind::String: {
      std::string_view t = Trim(v.Get<std::string>());
      // Only the text is lowered, so w must be given in lower case.
      auto eq = [&](std::string_view w) {
        if (t.size() != w.size()) return false;
        for (size_t i = 0; i < t.size(); ++i)
          if (std::tolower(static_cast<unsigned char>(t[i])) != w[i]) return false;
        return true;
      };
      if (eq("true")) return true;
      if (eq("false")) return false;
      // Does not return, so this case cannot run on into the default below.
      BadValue(c, k, "is a text that is neither True nor False");
    }
    default:
      if (v.IsNumber()) return v.AsDouble() != 0;
      BadValue(c, k, "is not a boolean");
  }
}

// The write has already happened when this runs, as its result is the argument. A count other than
// the full width means the buffer did not take the value.
void Put(Common::CBuffer&, int32_t written, int32_t width) {
  if (written != width) throw std::length_error("l_pack: the message is longer than its buffer's limit");
}

void PutBytes(Common::CBuffer& buffer, const uint8_t* data, size_t n) {
  // An empty block may come with a null pointer, so it is left before the write.
  if (n == 0) return;
  Put(buffer, buffer.Write(data, static_cast<int32_t>(n)), static_cast<int32_t>(n));
}

}  // namespace

// The value index is the format position, unlike in l_unpack, where separators use up no slot.
// "i,s" therefore takes datas[0] and datas[2], and whatever stands at 1 is ignored. Values are
// written as they are converted, so an error at position k leaves the earlier ones in the buffer.
void CRPC::PackValues(Common::CBuffer& buffer, std::string_view format, const RPCParamesList& datas) {
  for (size_t k = 0; k < format.size(); ++k) {
    const char c = format[k];
    switch (c) {
      case ' ':
      case ',': continue;
      case 'b': Put(buffer, buffer.Write(ToBool(datas[static_cast<int32_t>(k)], c, k)), 1); break;
      case 'c':
        Put(buffer,
            buffer.Write(
                static_cast<uint8_t>(static_cast<int8_t>(ToInteger(datas[static_cast<int32_t>(k)], c, k, -128, 127)))),
            1);
        break;
      case 'C':
        Put(buffer, buffer.Write(static_cast<uint8_t>(ToInteger(datas[static_cast<int32_t>(k)], c, k, 0, 255))), 1);
        break;
      case 'h':
        Put(buffer, buffer.Write(static_cast<int16_t>(ToInteger(datas[static_cast<int32_t>(k)], c, k, -32768, 32767))),
            2);
        break;
      case 'H':
        Put(buffer, buffer.Write(static_cast<uint16_t>(ToInteger(datas[static_cast<int32_t>(k)], c, k, 0, 65535))), 2);
        break;
      case 'i':
        Put(buffer,
            buffer.Write(static_cast<int32_t>(ToInteger(datas[static_cast<int32_t>(k)], c, k, INT32_MIN, INT32_MAX))),
            4);
        break;
      case 'I':
        Put(buffer, buffer.Write(static_cast<uint32_t>(ToInteger(datas[static_cast<int32_t>(k)], c, k, 0, UINT32_MAX))),
            4);
        break;
      case 'f': Put(buffer, buffer.Write(static_cast<float>(ToReal(datas[static_cast<int32_t>(k)], c, k))), 4); break;
      case 'd': Put(buffer, buffer.Write(ToReal(datas[static_cast<int32_t>(k)], c, k)), 8); break;
      case 's':
      case 'S':
      case 'A': {
        const ScriptValue& v = datas[static_cast<int32_t>(k)];
        std::string_view text;
        // Null and empty values are packed as an empty text. Other kinds are refused, so a number
        // is not turned into its digits.
        if (const std::string* s = v.TryGet<std::string>())
          text = *s;
        else if (!v.IsNullOrEmpty())
          BadValue(c, k, "is not a text");
        // The limit counts bytes, not characters, and must be checked before the count is
        // narrowed: 256 bytes under 's' would otherwise be written with a count of 0.
        const size_t max = c == 's' ? 255 : (c == 'S' ? 65535 : static_cast<size_t>(INT32_MAX));
        if (text.size() > max)
          throw std::length_error(std::string("l_pack: the text at position ") + std::to_string(k) + " is " +
                                  std::to_string(text.size()) + " bytes, more than '" + c + "' can count");
        const auto n = static_cast<uint32_t>(text.size());
        if (c == 's')
          Put(buffer, buffer.Write(static_cast<uint8_t>(n)), 1);
        else if (c == 'S')
          Put(buffer, buffer.Write(static_cast<uint16_t>(n)), 2);
        else
          Put(buffer, buffer.Write(static_cast<int32_t>(n)), 4);
        PutBytes(buffer, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        break;
      }
      case 'U': {
        const ScriptValue& v = datas[static_cast<int32_t>(k)];
        const uint8_t* bytes = nullptr;
        size_t n = 0;
        if (const Platform::ScriptBytes* b = v.TryGet<Platform::ScriptBytes>()) {
          // A zero or negative count packs an empty block. A count below the array's size sends
          // only that many leading bytes, and one above it throws before anything past the array's
          // end is read.
          if (b->count > 0) {
            const size_t have = b->data ? b->data->size() : 0;
            if (static_cast<size_t>(b->count) > have)
              throw std::length_error("l_pack: the byte buffer at position " + std::to_string(k) + " counts " +
                                      std::to_string(b->count) + " bytes but holds " + std::to_string(have));
            bytes = b->Bytes();
            n = static_cast<size_t>(b->count);
          }
        } else if (!v.IsNullOrEmpty()) {
          BadValue(c, k, "is not a byte buffer");
        }
        // Checked before the cast to 16 bits, which would turn 65536 into 0.
        if (n > 65535)
          throw std::length_error("l_pack: the byte buffer at position " + std::to_string(k) + " is " +
                                  std::to_string(n) + " bytes, more than 'U' can count");
        Put(buffer, buffer.Write(static_cast<uint16_t>(n)), 2);
        PutBytes(buffer, bytes, n);
        break;
      }
      default: Platform::Log::Error("bad argment"); break;
    }
  }
}

int32_t CRPC::l_pack(uint16_t funcid, const std::optional<std::string>& f, RPCConnection* conn,
                     const RPCParamesList* datas) {
  // Both checks come before a buffer is taken, so these throws have nothing to give back.
  if (!f) throw std::invalid_argument("l_pack: the argument format is absent");
  if (!datas) throw std::invalid_argument("l_pack: the value list is absent");
  Common::CBufferPtr buffer = Common::CBufferMgr::Inst().CreateBuffer();
  // Any error while packing returns the buffer to the pool and is then rethrown with its type
  // unchanged.
  try {
    Put(*buffer, buffer->Write(funcid), 2);
    PackValues(*buffer, *f, *datas);
  } catch (...) {
    Common::CBufferMgr::Inst().ReleaseBuffer(buffer);
    throw;
  }
  // Packing comes first even without a connection, so bad values throw in either case. SendData
  // receives the buffer by move; only the other branch has to release it here.
  if (conn) {
    conn->SendData(std::move(buffer));
  } else {
    Platform::Log::Error("* cant get the con from lua stack");
    Common::CBufferMgr::Inst().ReleaseBuffer(buffer);
  }
  return 0;
}

int32_t CRPC::l_create_pack_cclosure(uint16_t funcid, const std::optional<std::string>& f, RPCConnection* conn,
                                     const RPCParamesList* datas) {
  // Logging does not stop the call: l_pack still packs the message and then logs its own line
  // about the missing connection.
  if (!conn) Platform::Log::Error("need a EventPipeHandler as 3rd argument\n");
  l_pack(funcid, f, conn, datas);
  return 1;
}

}  // namespace GameApp::Engine::RPC
