#include "assets/CatalogDocument.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <stdexcept>

std::shared_ptr<CatalogDocument> CatalogDocument::Parse(std::string_view text) {
  auto doc = std::make_shared<CatalogDocument>();
  constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;
  doc->m_doc.Parse<kFlags>(text.data(), text.size());
  if (doc->m_doc.HasParseError()) {
    throw std::runtime_error(std::string("JSON: ") + rapidjson::GetParseError_En(doc->m_doc.GetParseError()) +
                             " at offset " + std::to_string(doc->m_doc.GetErrorOffset()));
  }
  if (!doc->m_doc.IsObject()) throw std::runtime_error("JSON: the catalog is not a JSON object");
  return doc;
}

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
