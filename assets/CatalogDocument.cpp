/*
 * Parses a JSON catalog into a document that can be edited and writes it back as indented JSON.
 * RapidJSON's reader sends its events to a handler that passes them on to the document and
 * converts the numbers itself. Bad input throws std::runtime_error, so a document from Parse has
 * an object at its root, which InternalIds relies on when it looks up a member.
 */
#include "assets/CatalogDocument.h"

#include <locale.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Hands every parse event to the document but converts numbers itself: RapidJSON 1.1's
// full-precision reading gets some wrong (it reads 0e46 as -1.9e-270), so the reader delivers each
// number's text and the C library's correctly rounded conversion reads it. Integers keep the
// reader's own choice of int, unsigned, 64-bit or (beyond 64 bits) double.
class ExactNumbers {
 public:
  explicit ExactNumbers(rapidjson::Document& doc) : m_doc(doc) {}

  bool Null() { return m_doc.Null(); }
  bool Bool(bool b) { return m_doc.Bool(b); }
  bool Int(int i) { return m_doc.Int(i); }
  bool Uint(unsigned u) { return m_doc.Uint(u); }
  bool Int64(int64_t i) { return m_doc.Int64(i); }
  bool Uint64(uint64_t u) { return m_doc.Uint64(u); }
  bool Double(double d) { return m_doc.Double(d); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return m_doc.String(s, n, copy); }
  bool StartObject() { return m_doc.StartObject(); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return m_doc.Key(s, n, copy); }
  bool EndObject(rapidjson::SizeType members) { return m_doc.EndObject(members); }
  bool StartArray() { return m_doc.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) { return m_doc.EndArray(elements); }

  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::string text(s, n);  // not terminated by the reader
    const char* end = text.data() + text.size();
    if (text.find_first_of(".eE") == std::string::npos) {
      // For example -5 becomes Int, -3000000000 Int64, 3000000000 Uint and 5000000000 Uint64. An
      // integer beyond 64 bits makes from_chars report a range error and falls through to the
      // double below.
      if (text[0] == '-') {
        int64_t v = 0;
        if (std::from_chars(text.data(), end, v).ec == std::errc())
          return v >= std::numeric_limits<int32_t>::min() ? m_doc.Int(static_cast<int32_t>(v)) : m_doc.Int64(v);
      } else {
        uint64_t v = 0;
        if (std::from_chars(text.data(), end, v).ec == std::errc())
          return v <= std::numeric_limits<uint32_t>::max() ? m_doc.Uint(static_cast<uint32_t>(v)) : m_doc.Uint64(v);
      }
    }
    // With the C locale the decimal mark is a point, whatever locale the process has set.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const double d = strtod_l(text.c_str(), nullptr, c);
    // 1e400, say, overflows to infinity. Returning false stops the reader with a general
    // termination error, and the flag lets Parse name the real reason.
    if (std::isinf(d)) {
      m_tooBig = true;
      return false;
    }
    return m_doc.Double(d);
  }

  bool TooBig() const { return m_tooBig; }

 private:
  rapidjson::Document& m_doc;
  bool m_tooBig = false;
};

}  // namespace

std::shared_ptr<CatalogDocument> CatalogDocument::Parse(std::string_view text) {
  auto doc = std::make_shared<CatalogDocument>();
  // Numbers as strings is what makes the reader call RawNumber; the other flag refuses malformed
  // UTF-8.
  constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;
  rapidjson::Reader reader;
  ExactNumbers handler(doc->m_doc);
  auto parse = [&](rapidjson::Document&) {
    rapidjson::MemoryStream stream(text.data(), text.size());
    // Skips a UTF-8 byte order mark at the start. The stream below it is bounded by size, so text
    // needs no terminator.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(stream);
    return !reader.Parse<kFlags>(in, handler).IsError();
  };
  doc->m_doc.Populate(parse);
  // Must precede the object test: after a failed parse the document is still null and would be
  // reported as not an object.
  if (reader.HasParseError()) {
    const char* reason = handler.TooBig() ? "Number too big to be stored in double."
                                          : rapidjson::GetParseError_En(reader.GetParseErrorCode());
    throw std::runtime_error(std::string("JSON: ") + reason + " at offset " + std::to_string(reader.GetErrorOffset()));
  }
  if (!doc->m_doc.IsObject()) throw std::runtime_error("JSON: the catalog is not a JSON object");
  return doc;
}

// The pointer leads into the document and is good only while the document lives and its members
// are not changed.
rapidjson::Value* CatalogDocument::InternalIds() {
  auto it = m_doc.FindMember("m_InternalIds");
  if (it == m_doc.MemberEnd() || !it->value.IsArray()) return nullptr;
  return &it->value;
}

std::string CatalogDocument::Write() const {
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  m_doc.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}
