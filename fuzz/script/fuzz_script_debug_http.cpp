// Requests to the script debugger's endpoint, as any local program may send them: Beast's request
// parser (as the server configures it) and the endpoint's answer; and module specifiers.
// clang-format off
#include <utility>  // before asio: its awaitable.hpp uses std::exchange without including it
// clang-format on

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/script/DebugServer.h"
#include "platform/script/ModulePath.h"

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Module paths: a specifier and a referrer split at the first newline.
  const size_t nl = text.find('\n');
  std::optional<std::string> resolved =
      Platform::ModulePath::Resolve(text.substr(0, nl), nl == std::string::npos ? "" : text.substr(nl + 1));
  // A resolved path stays under the root, is already normal, and normalising it again changes nothing.
  if (resolved) {
    const std::string& p = *resolved;
    if (p.empty() || p[0] == '/' || p.find("//") != std::string::npos || p.find('\\') != std::string::npos ||
        p == ".." || p.rfind("../", 0) == 0 || p.find("/../") != std::string::npos ||
        Platform::ModulePath::Normalize(p) != resolved)
      __builtin_trap();
  }

  http::request_parser<http::string_body> parser;
  parser.eager(true);
  boost::beast::error_code ec;
  size_t used = 0;
  while (used < size && !parser.is_done()) {
    size_t n = parser.put(boost::asio::buffer(data + used, size - used), ec);
    if (ec || n == 0) break;
    used += n;
  }
  if (!parser.is_header_done()) return 0;
  const auto& request = parser.get();
  Platform::detail::DebugServer::Target target{"0f0e-id", "title", "gamehost://fuzz", "gamehost/fuzz",
                                                R"({"version":{"major":"1","minor":"3"},"domains":[]})"};
  auto reply = Platform::detail::DebugServer::Answer(
      std::string(request.method_string()), std::string(request.target()), std::string(request[http::field::host]),
      boost::beast::websocket::is_upgrade(request), target, 43990);
  // Nothing but this machine gets an answer other than a refusal.
  if (reply.status != 403 && !Platform::detail::DebugServer::IsLocalHost(std::string(request[http::field::host])))
    __builtin_trap();
  return 0;
}
