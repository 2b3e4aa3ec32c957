#include "platform/http/DownloadHandler.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/engine/TextCodec.h"

namespace Platform {

const std::vector<uint8_t>& DownloadHandler::GetData() const {
  static const std::vector<uint8_t> empty;
  return empty;
}

std::string DownloadHandler::GetText() const {
  const std::vector<uint8_t>& d = GetData();
  std::string_view bytes(reinterpret_cast<const char*>(d.data()), d.size());
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return SanitizeUtf8(bytes);
}

void DownloadHandlerBuffer::ResponseStarted(int64_t contentLength) {
  // Reserve the announced length so a large body is copied once rather than at every doubling, within
  // reason: a server's claim gets at most kReserveLimit of address space (untouched until bytes arrive),
  // and a reservation the system refuses leaves the body to grow as it comes.
  constexpr int64_t kReserveLimit = int64_t{512} << 20;
  if (contentLength <= 0) return;
  try {
    m_data.reserve(static_cast<size_t>(std::min(contentLength, kReserveLimit)));
  } catch (const std::bad_alloc&) {
  }
}

bool DownloadHandlerBuffer::Data(const uint8_t* bytes, size_t length) {
  m_data.insert(m_data.end(), bytes, bytes + length);
  return true;
}

void DownloadHandlerBuffer::Dispose() { std::vector<uint8_t>().swap(m_data); }

DownloadHandlerScript::DownloadHandlerScript(size_t bufferSize) : m_buffer(std::max<size_t>(bufferSize, 1)) {}

void DownloadHandlerScript::ResponseStarted(int64_t contentLength) {
  if (contentLength < 0) return;
  ReceiveContentLength(static_cast<int32_t>(std::min<int64_t>(contentLength, INT32_MAX)));
}

bool DownloadHandlerScript::Data(const uint8_t* bytes, size_t length) {
  // The client never hands more than ChunkLimit(); the copy puts the chunk in the handler's buffer.
  length = std::min(length, m_buffer.size());
  if (bytes != m_buffer.data()) std::memcpy(m_buffer.data(), bytes, length);
  return ReceiveData(m_buffer.data(), static_cast<int32_t>(length));
}

void DownloadHandlerScript::Complete() { CompleteContent(); }

}  // namespace Platform
