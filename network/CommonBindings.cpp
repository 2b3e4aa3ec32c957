// Script bindings of GameApp.Engine.Common: CBuffer, CBufferMgr, ZeltConvert, RollingXorCipher and the
// text encodings. JavaScript numbers carry no width, so every fixed-width writer and reader is bound
// under a name that says its type (WriteInt32, TryGetUInt16, GetBytesInt64, ...); `Write` and
// `TryGet` keep the overloads that the kinds of their arguments tell apart (bool, text, byte array).
#include "network/bindings.h"
#include "network/common/CBuffer.h"
#include "network/common/CBufferMgr.h"
#include "network/common/RollingXorCipher.h"
#include "network/common/TextEncoding.h"
#include "network/common/ZeltConvert.h"
#include "platform/script/Binder.h"

namespace {

using namespace GameApp::Engine::Common;
using Platform::ScriptBytes;
using Text = std::optional<std::string>;
using Blob = std::optional<ScriptBytes>;

template <class T>
auto Writer() {
  return [](CBuffer& b, T v) { return b.Write(v); };
}
template <class T>
auto Reader() {
  return [](const CBuffer& b, T& ret, int32_t& start) { return b.TryGet(ret, start); };
}

void BindEncodings(Platform::Binder& b) {
  b.Class<TextEncoding>("GameApp.Engine.Common.TextEncoding")
      .StaticLifetime()
      .ReadonlyStaticProperty("UTF8", &TextEncoding::UTF8)
      .ReadonlyStaticProperty("Unicode", &TextEncoding::Unicode)
      .ReadonlyStaticProperty("ASCII", &TextEncoding::ASCII)
      .StaticMethod("GetEncoding", &TextEncoding::GetEncoding)
      .ReadonlyProperty("WebName", &TextEncoding::WebName);
}

void BindCBuffer(Platform::Binder& b) {
  b.Class<CBuffer>("GameApp.Engine.Common.CBuffer")
      .Constructor<>()
      .Constructor<int32_t>()
      .Constructor<int32_t, int32_t>()
      .Constructor<const ScriptBytes&>()
      .ReadonlyStaticProperty("DEFAULT_BUFFER_SIZE", [] { return CBuffer::DEFAULT_BUFFER_SIZE; })
      .ReadonlyStaticProperty("MAX_BUFFER_SIZE", [] { return CBuffer::MAX_BUFFER_SIZE; })
      .StaticProperty(
          "DefaultEncoding", [] { return CBuffer::DefaultEncoding; },
          [](const TextEncoding* e) {
            if (!e) throw std::invalid_argument("DefaultEncoding cannot be null");
            CBuffer::DefaultEncoding = e;
          })
      .Field("m_bUseEnetUnreliable", &CBuffer::m_bUseEnetUnreliable)
      // Positions
      .ReadonlyProperty("DataLength", &CBuffer::DataLength)
      .ReadonlyProperty("Offset", &CBuffer::Offset)
      .ReadonlyProperty("Data", &CBuffer::Data)
      .Method("writeIndex", &CBuffer::writeIndex)
      .Method("moveWriteIndex", &CBuffer::moveWriteIndex)
      .Method("writeableBytes", &CBuffer::writeableBytes)
      .Method("optimizeAndResize", &CBuffer::optimizeAndResize)
      .Method("CanWrite", &CBuffer::CanWrite)
      .Method("CleanUp", &CBuffer::CleanUp)
      .Method("Skip", &CBuffer::Skip)
      .Method("Peek", [](const CBuffer& c, int32_t len) { return c.Peek(len); })
      .Method("Peek", [](const CBuffer& c, const ScriptBytes& buf, int32_t from) { return c.Peek(buf, from); })
      .Method("CopyBytes", &CBuffer::CopyBytes, Platform::Out{1})
      .Method("printdata", &CBuffer::printdata)
      // Fixed-width writers
      .Method("WriteByte", Writer<uint8_t>())
      .Method("WriteBool", Writer<bool>())
      .Method("WriteChar", Writer<char16_t>())
      .Method("WriteInt16", Writer<int16_t>())
      .Method("WriteUInt16", Writer<uint16_t>())
      .Method("WriteInt32", Writer<int32_t>())
      .Method("WriteUInt32", Writer<uint32_t>())
      .Method("WriteFloat", Writer<float>())
      .Method("WriteInt64", Writer<int64_t>())
      .Method("WriteUInt64", Writer<uint64_t>())
      .Method("WriteDouble", Writer<double>())
      .Method("WriteBytes", [](CBuffer& c, const ScriptBytes& buf) { return c.Write(buf); })
      .Method("WriteBytes", [](CBuffer& c, const ScriptBytes& buf, int32_t len) { return c.Write(buf, len); })
      .Method("Write", Writer<bool>())
      .Method("Write", [](CBuffer& c, const ScriptBytes& buf) { return c.Write(buf); })
      .Method("Write", [](CBuffer& c, const ScriptBytes& buf, int32_t len) { return c.Write(buf, len); })
      // Prefixed writers
      .Method("Write", [](CBuffer& c, const std::string& s) { return c.Write(s); })
      .Method("Write", [](CBuffer& c, const std::string& s, const TextEncoding* e) { return c.Write(s, e); })
      .Method("WriteString", [](CBuffer& c, const std::string& s) { return c.Write(s); })
      .Method("WriteString", [](CBuffer& c, const std::string& s, const TextEncoding* e) { return c.Write(s, e); })
      .Method("WriteWString", [](CBuffer& c, const std::string& s) { return c.WriteWString(s); })
      .Method("WriteWString",
              [](CBuffer& c, const std::string& s, const TextEncoding* e) { return c.WriteWString(s, e); })
      .Method("WriteuBytes", &CBuffer::WriteuBytes)
      .Method("WriteUBytes", &CBuffer::WriteUBytes)
      // Readers: the result is an out box, start a ref box ({ value })
      .Method(
          "TryGetUInt16At", [](const CBuffer& c, uint16_t& ret, int32_t fromIndex) { return c.TryGet(ret, fromIndex); },
          Platform::Out{1})
      .Method("TryGetBool", Reader<bool>(), Platform::Out{1})
      .Method("TryGetByte", Reader<uint8_t>(), Platform::Out{1})
      .Method("TryGetInt16", Reader<int16_t>(), Platform::Out{1})
      .Method("TryGetUInt16", Reader<uint16_t>(), Platform::Out{1})
      .Method("TryGetInt32", Reader<int32_t>(), Platform::Out{1})
      .Method("TryGetUInt32", Reader<uint32_t>(), Platform::Out{1})
      .Method("TryGetInt64", Reader<int64_t>(), Platform::Out{1})
      .Method("TryGetUInt64", Reader<uint64_t>(), Platform::Out{1})
      .Method("TryGetFloat", Reader<float>(), Platform::Out{1})
      .Method("TryGetDouble", Reader<double>(), Platform::Out{1})
      .Method(
          "TryGetString", [](const CBuffer& c, Text& ret, int32_t& start) { return c.TryGet(ret, start); },
          Platform::Out{1})
      .Method(
          "TryGetString",
          [](const CBuffer& c, Text& ret, int32_t& start, const TextEncoding* e) { return c.TryGet(ret, start, e); },
          Platform::Out{1})
      .Method(
          "TryGetWString", [](const CBuffer& c, Text& ret, int32_t& start) { return c.TryGetWString(ret, start); },
          Platform::Out{1})
      .Method(
          "TryGetWString",
          [](const CBuffer& c, Text& ret, int32_t& start, const TextEncoding* e) {
            return c.TryGetWString(ret, start, e);
          },
          Platform::Out{1})
      .Method(
          "TryGetAString", [](const CBuffer& c, Text& ret, int32_t& start) { return c.TryGetAString(ret, start); },
          Platform::Out{1})
      .Method(
          "TryGetAString",
          [](const CBuffer& c, Text& ret, int32_t& start, const TextEncoding* e) {
            return c.TryGetAString(ret, start, e);
          },
          Platform::Out{1})
      .Method("TryGetBytes", &CBuffer::TryGetBytes, Platform::Out{1})
      .Method("TryGetUBytes", &CBuffer::TryGetUBytes, Platform::Out{1})
      .Method("TryGetABytes", &CBuffer::TryGetABytes, Platform::Out{1})
      // Raw family
      .Method("WriteRawUInt32", &CBuffer::WriteRawUInt32)
      .Method("WriteRawInt32", &CBuffer::WriteRawInt32)
      .Method("WriteRawUInt8", &CBuffer::WriteRawUInt8)
      .Method("WriteRawInt8", &CBuffer::WriteRawInt8)
      .Method("WriteRawUInt16", &CBuffer::WriteRawUInt16)
      .Method("WriteRawInt16", &CBuffer::WriteRawInt16)
      .Method("WriteRawUInt64", &CBuffer::WriteRawUInt64)
      .Method("WriteRawInt64", &CBuffer::WriteRawInt64)
      .Method("WriteRawString", &CBuffer::WriteRawString)
      .Method("ReadRawUInt32", &CBuffer::ReadRawUInt32, Platform::Out{1})
      .Method("GetRawUInt32", &CBuffer::GetRawUInt32, Platform::Out{1})
      .Method("GetRawUInt8", &CBuffer::GetRawUInt8, Platform::Out{1})
      .Method("GetRawUInt16", &CBuffer::GetRawUInt16, Platform::Out{1})
      .Method("GetRawInt32", &CBuffer::GetRawInt32, Platform::Out{1})
      .Method("GetRawInt16", &CBuffer::GetRawInt16, Platform::Out{1})
      .Method("GetRawInt8", &CBuffer::GetRawInt8, Platform::Out{1})
      .Method("GetRawUInt64", &CBuffer::GetRawUInt64, Platform::Out{1})
      .Method("GetRawInt64", &CBuffer::GetRawInt64, Platform::Out{1})
      .Method(
          "TryGetRawString", [](const CBuffer& c, Text& ret, int32_t& start) { return c.TryGetRawString(ret, start); },
          Platform::Out{1})
      .Method(
          "TryGetRawString",
          [](const CBuffer& c, Text& ret, int32_t& start, const TextEncoding* e) {
            return c.TryGetRawString(ret, start, e);
          },
          Platform::Out{1})
      // Scrambling
      .Method("Encrypt", &CBuffer::Encrypt)
      .Method("Decrypt", &CBuffer::Decrypt);

  b.Class<CBufferMgr>("GameApp.Engine.Common.CBufferMgr")
      .StaticLifetime()
      .ReadonlyStaticProperty("Inst", [] { return &CBufferMgr::Inst(); })
      .Method("CreateBuffer", &CBufferMgr::CreateBuffer)
      .Method("ReleaseBuffer", &CBufferMgr::ReleaseBuffer);
}

template <class T>
auto ToBytes() {
  return [](T v) { return ZeltConvert::GetBytes(v); };
}
template <class T>
auto IntoBytes() {
  return [](Blob& bytes, T v) { ZeltConvert::GetBytes(bytes, v); };
}

void BindConverters(Platform::Binder& b) {
  b.Class<ZeltConvert>("GameApp.Engine.Common.ZeltConvert")
      .ReadonlyStaticProperty("IsLittleEndian", [] { return ZeltConvert::IsLittleEndian; })
      .StaticMethod("GetBytes", ToBytes<bool>())
      .StaticMethod("GetBytesBool", ToBytes<bool>())
      .StaticMethod("GetBytesChar", ToBytes<char16_t>())
      .StaticMethod("GetBytesInt16", ToBytes<int16_t>())
      .StaticMethod("GetBytesUInt16", ToBytes<uint16_t>())
      .StaticMethod("GetBytesInt32", ToBytes<int32_t>())
      .StaticMethod("GetBytesUInt32", ToBytes<uint32_t>())
      .StaticMethod("GetBytesInt64", ToBytes<int64_t>())
      .StaticMethod("GetBytesUInt64", ToBytes<uint64_t>())
      .StaticMethod("GetBytesFloat", ToBytes<float>())
      .StaticMethod("GetBytesDouble", ToBytes<double>())
      .StaticMethod("SetBytesBool", IntoBytes<bool>())
      .StaticMethod("SetBytesChar", IntoBytes<char16_t>())
      .StaticMethod("SetBytesInt16", IntoBytes<int16_t>())
      .StaticMethod("SetBytesUInt16", IntoBytes<uint16_t>())
      .StaticMethod("SetBytesInt32", IntoBytes<int32_t>())
      .StaticMethod("SetBytesUInt32", IntoBytes<uint32_t>())
      .StaticMethod("SetBytesInt64", IntoBytes<int64_t>())
      .StaticMethod("SetBytesUInt64", IntoBytes<uint64_t>())
      .StaticMethod("SetBytesFloat", IntoBytes<float>())
      .StaticMethod("SetBytesDouble", IntoBytes<double>())
      .StaticMethod("ToBoolean", &ZeltConvert::ToBoolean)
      .StaticMethod("ToChar", &ZeltConvert::ToChar)
      .StaticMethod("ToInt16", &ZeltConvert::ToInt16)
      .StaticMethod("ToUInt16", &ZeltConvert::ToUInt16)
      .StaticMethod("ToInt32", &ZeltConvert::ToInt32)
      .StaticMethod("ToUInt32", &ZeltConvert::ToUInt32)
      .StaticMethod("ToInt64", &ZeltConvert::ToInt64)
      .StaticMethod("ToUInt64", &ZeltConvert::ToUInt64)
      .StaticMethod("ToSingle", &ZeltConvert::ToSingle)
      .StaticMethod("ToDouble", &ZeltConvert::ToDouble)
      .StaticMethod("ToString", [](const Blob& v) { return ZeltConvert::ToString(v); })
      .StaticMethod("ToString", [](const Blob& v, int32_t start) { return ZeltConvert::ToString(v, start); })
      .StaticMethod("ToString",
                    [](const Blob& v, int32_t start, int32_t len) { return ZeltConvert::ToString(v, start, len); })
      .StaticMethod("GetHexValue", &ZeltConvert::GetHexValue)
      .StaticMethod("DoubleToInt64Bits", &ZeltConvert::DoubleToInt64Bits)
      .StaticMethod("Int64BitsToDouble", &ZeltConvert::Int64BitsToDouble);

  // The cipher over a byte array the script owns: the array is changed in place, the key box updated.
  b.Class<RollingXorCipher>("GameApp.Engine.Common.RollingXorCipher")
      .StaticMethod("Encrypt",
                    [](ScriptBytes data, uint8_t& cipher) {
                      RollingXorCipher::Encrypt(data.data->data(), data.Size(), cipher);
                      return data;
                    })
      .StaticMethod("Decrypt", [](ScriptBytes data, uint8_t& cipher) {
        RollingXorCipher::Decrypt(data.data->data(), data.Size(), cipher);
        return data;
      });
}

}  // namespace

void GameApp::Engine::detail::BindNetworkCommon(Platform::Binder& binder) {
  BindEncodings(binder);
  BindCBuffer(binder);
  BindConverters(binder);
}
