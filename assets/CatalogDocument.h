#pragma once
// A parsed catalog JSON document (RapidJSON's DOM: member order kept, numbers kept as written where
// they fit). Thread-compatible.
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

class CatalogDocument {
 public:
  // Throws std::runtime_error "JSON: <reason> at offset N" for text that is not one JSON object.
  static std::shared_ptr<CatalogDocument> Parse(std::string_view text);

  rapidjson::Document& Root() { return m_doc; }
  // The "m_InternalIds" array, or null when it is missing or not an array.
  rapidjson::Value* InternalIds();
  // Indented by two spaces.
  std::string Write() const;

 private:
  rapidjson::Document m_doc;
};
