/*
 * Answers both module queries from one lookup, which also fills in the debug path.
 */
#include "startup/UpdateJavaScriptLoader.h"

bool UpdateJavaScriptLoader::FileExists(const std::string& modulePath) { return m_lookup.Exists(modulePath); }

std::string UpdateJavaScriptLoader::ReadFile(const std::string& modulePath, std::string& debugPath) {
  return m_lookup.Read(modulePath, debugPath, nullptr);
}
