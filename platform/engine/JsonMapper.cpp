/*
 * Converts strings, floats and vector types to and from JSON, and reads and writes JSON text
 * files. Failures travel as JsonStatus values rather than exceptions, and each level that passes
 * one on can add its own key through At, so the message names the full path to the bad value. The
 * vector and quaternion traits share two templates that differ just in their key lists. Files are
 * replaced through a temporary file, so a failed write leaves the earlier contents in place.
 */
#include "platform/engine/JsonMapper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace Platform {

// Prefixes the path, so it is applied from the innermost value outwards: "x" inside "pos" becomes
// "pos.x", "[2]" inside "pos" becomes "pos[2]", and an empty path becomes plain "pos". A status
// that is Ok passes through unchanged.
JsonStatus JsonStatus::At(std::string_view where) const {
  if (IsOk()) return *this;
  JsonStatus s = *this;
  if (s.m_path.empty() || s.m_path[0] == '[')
    s.m_path = std::string(where) + s.m_path;
  else
    s.m_path = std::string(where) + "." + s.m_path;
  return s;
}

namespace detail {

std::string JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
    // Signed, unsigned and floating-point values all end up here.
    default: return "a number";
  }
}

// With single set, 0.1f is written as 0.1 and not as 0.10000000149011612, its exact value widened
// to double.
JsonStatus WriteFloat(double value, bool single, Json& out) {
  if (!std::isfinite(value)) return JsonStatus::Error("not a finite number (JSON has no NaN or infinity)");
  if (!single) {
    out = value;
    return JsonStatus::Ok();
  }
  // The shortest text that reads back to this float, as the double the JSON writer prints; the double
  // itself when reading that text as a double and rounding would not give the float back.
  const float f = static_cast<float>(value);
  // Shortest float text is far below 32 characters, which leaves room for the terminator that
  // strtod needs.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
  double shortest = f;
  if (ec == std::errc()) {
    *end = '\0';
    const double parsed = std::strtod(buffer, nullptr);
    // Also catches a locale whose decimal sign is not a point: strtod then stops early, the
    // comparison fails and the widened float is kept.
    if (static_cast<float>(parsed) == f) shortest = parsed;
  }
  out = shortest;
  return JsonStatus::Ok();
}

JsonStatus ReadNumber(const Json& in, double& out) {
  if (!in.is_number()) return JsonStatus::Error("expected a number, got " + JsonKindName(in));
  out = in.get<double>();
  return JsonStatus::Ok();
}

}  // namespace detail

JsonStatus JsonTraits<std::string>::Write(const std::string& v, Json& out) {
  out = v;
  return JsonStatus::Ok();
}

JsonStatus JsonTraits<std::string>::Read(const Json& in, std::string& v) {
  if (!in.is_string()) return JsonStatus::Error("expected a string, got " + detail::JsonKindName(in));
  v = in.get<std::string>();
  return JsonStatus::Ok();
}

namespace {
// N is deduced from both arrays, so a key list and a value list of different lengths do not
// compile. On an error, out holds the components written so far.
template <size_t N>
JsonStatus WriteComponents(const char* const (&names)[N], const float (&values)[N], Json& out) {
  out = Json::object();
  for (size_t i = 0; i < N; ++i) {
    Json v;
    if (JsonStatus s = detail::WriteFloat(values[i], true, v); !s) return s.At(names[i]);
    out[names[i]] = v;
  }
  return JsonStatus::Ok();
}
template <size_t N>
JsonStatus ReadComponents(const char* const (&names)[N], const Json& in, float* const (&values)[N]) {
  if (!in.is_object()) return JsonStatus::Error("expected an object, got " + detail::JsonKindName(in));
  float read[N];
  for (size_t i = 0; i < N; ++i) {
    // A missing key keeps the present value: reading {"y": 5} into (1, 2, 3) gives (1, 5, 3).
    read[i] = *values[i];
    auto it = in.find(names[i]);
    if (it == in.end()) continue;
    if (JsonStatus s = JsonTraits<float>::Read(*it, read[i]); !s) return s.At(names[i]);
  }
  // Copied back only once every component has been read, so an error leaves the target untouched.
  for (size_t i = 0; i < N; ++i) *values[i] = read[i];
  return JsonStatus::Ok();
}
constexpr const char* kXY[] = {"x", "y"};
constexpr const char* kXYZ[] = {"x", "y", "z"};
constexpr const char* kXYZW[] = {"x", "y", "z", "w"};
}  // namespace

JsonStatus JsonTraits<Vector2>::Write(const Vector2& v, Json& out) { return WriteComponents(kXY, {v.x, v.y}, out); }
JsonStatus JsonTraits<Vector2>::Read(const Json& in, Vector2& v) { return ReadComponents(kXY, in, {&v.x, &v.y}); }
JsonStatus JsonTraits<Vector3>::Write(const Vector3& v, Json& out) {
  return WriteComponents(kXYZ, {v.x, v.y, v.z}, out);
}
JsonStatus JsonTraits<Vector3>::Read(const Json& in, Vector3& v) {
  return ReadComponents(kXYZ, in, {&v.x, &v.y, &v.z});
}
JsonStatus JsonTraits<Quaternion>::Write(const Quaternion& v, Json& out) {
  return WriteComponents(kXYZW, {v.x, v.y, v.z, v.w}, out);
}
JsonStatus JsonTraits<Quaternion>::Read(const Json& in, Quaternion& v) {
  return ReadComponents(kXYZW, in, {&v.x, &v.y, &v.z, &v.w});
}

JsonStatus JsonMapper::Parse(std::string_view text, Json& out) {
  // substr shortens its range at the end of the text, so input shorter than the mark is fine.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  try {
    out = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return JsonStatus::Error(std::string("not JSON: ") + e.what());
  }
  return JsonStatus::Ok();
}

JsonStatus JsonMapper::ReadFile(const std::filesystem::path& path, std::string& outText) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return JsonStatus::Error("cannot read " + path.string() + ": " + std::strerror(errno));
  std::ostringstream text;
  // An empty file sets the fail state on the string stream, not on the file, and so yields empty
  // text and Ok.
  text << in.rdbuf();
  if (in.bad()) return JsonStatus::Error("cannot read " + path.string());
  std::string s = std::move(text).str();
  if (std::string_view(s).substr(0, kByteOrderMark.size()) == kByteOrderMark) s.erase(0, kByteOrderMark.size());
  outText = std::move(s);
  return JsonStatus::Ok();
}

JsonStatus JsonMapper::WriteFile(const std::filesystem::path& path, std::string_view text, bool byteOrderMark) {
  std::random_device rd;
  // Placed beside the target, so that the rename stays within one directory.
  const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(rd() % 1000000);
  auto fail = [&](const char* what) {
    // Saved first, because removing the temporary file may change errno.
    const int error = errno;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return JsonStatus::Error(std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error));
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Does not go through fail, as there is no temporary file to remove yet.
  if (fd < 0) return JsonStatus::Error("cannot write " + path.string() + ": " + std::strerror(errno));
  auto writeAll = [fd](std::string_view bytes) {
    // write may take fewer bytes than it was given, so the rest is offered again; a call
    // interrupted by a signal is repeated.
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  };
  // The order matters: mark, text, then fsync, so that the contents are flushed before the rename
  // makes them visible under the real name.
  if ((byteOrderMark && !writeAll(kByteOrderMark)) || !writeAll(text) || ::fsync(fd) != 0) {
    // close may overwrite errno, and fail reports whatever errno holds when it is called.
    const int error = errno;
    ::close(fd);
    errno = error;
    return fail("write");
  }
  if (::close(fd) != 0) return fail("write");
  // Replaces an existing target in one step: a reader opening the path gets either the old file or
  // the complete new one.
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace");
  return JsonStatus::Ok();
}

}  // namespace Platform
