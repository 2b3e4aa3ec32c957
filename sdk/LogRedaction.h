#pragma once
// Keeps secrets out of log lines: SDK result texts (login and pay results) carry session tokens, and
// the log is not a safe place for them. Thread-safe: a pure function.
//
// RedactSecrets returns the text with the value of every secret-looking key replaced by "***",
// keeping everything else byte for byte. A key is an identifier ([A-Za-z0-9_.-]), quoted or not,
// followed by ':' or '=' (JSON members, query strings, "key: value" text, also inside escaped JSON);
// it is secret when its lower-case form contains "token", "ticket", "session", "secret", "password",
// "passwd", "pwd", "auth", "cookie" or "signature", or is or ends with "sign" or "key". A quoted value
// keeps its quotes; an unquoted one ends at '&', ',', ';', '}', ']' or white space; objects and
// arrays are left alone.
#include <string>
#include <string_view>

namespace QXGame::Union {

std::string RedactSecrets(std::string_view text);

}  // namespace QXGame::Union
