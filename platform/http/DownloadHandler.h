#pragma once
// Receivers of a web request's response body. Main thread only: the HTTP client calls them from its
// per-frame pump, never from inside libcurl.
//
// For every response the client calls, in this order: ResponseStarted once the final response's status
// and headers are known (before any body byte), Data for each chunk that has arrived (never empty), and
// Complete when the whole body has arrived. A Data that returns false stops the transfer: the request
// fails with DataProcessingError and Complete is not called. Handlers that do not keep error bodies
// (streaming handlers) get no Data and no Complete for a response of status 400 or more, whose
// request fails with ProtocolError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  DownloadHandler(const DownloadHandler&) = delete;
  DownloadHandler& operator=(const DownloadHandler&) = delete;

  // contentLength: the announced body length, -1 when unknown.
  virtual void ResponseStarted(int64_t contentLength) { (void)contentLength; }
  virtual bool Data(const uint8_t* bytes, size_t length) = 0;
  virtual void Complete() {}
  // Releases what the handler holds (the request's Dispose calls it when it owns the handler).
  virtual void Dispose() {}
  // Whether the body of a response with an error status is delivered.
  virtual bool KeepsErrorBody() const { return true; }
  // Largest chunk Data accepts at once (0: any size).
  virtual size_t ChunkLimit() const { return 0; }

  bool IsDone() const { return m_done; }
  void MarkDone() { m_done = true; }
  // The body as received (handlers that keep it; empty otherwise).
  virtual const std::vector<uint8_t>& GetData() const;
  // The body decoded as UTF-8 (a byte-order mark dropped, malformed bytes as U+FFFD).
  std::string GetText() const;

 protected:
  DownloadHandler() = default;

 private:
  bool m_done = false;
};

// Keeps the whole body in memory.
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  DownloadHandlerBuffer() = default;
  void ResponseStarted(int64_t contentLength) override;
  bool Data(const uint8_t* bytes, size_t length) override;
  void Dispose() override;
  const std::vector<uint8_t>& GetData() const override { return m_data; }

 private:
  std::vector<uint8_t> m_data;
};

// The base of streaming handlers: the body arrives in chunks through one buffer of a fixed size,
// allocated at construction, so a chunk holds at most that many bytes. Subclasses override the
// three receivers. Error bodies are not delivered.
class DownloadHandlerScript : public DownloadHandler {
 public:
  explicit DownloadHandlerScript(size_t bufferSize);

  void ResponseStarted(int64_t contentLength) final;
  bool Data(const uint8_t* bytes, size_t length) final;
  void Complete() final;
  bool KeepsErrorBody() const override { return false; }
  size_t ChunkLimit() const override { return m_buffer.size(); }

 protected:
  // The announced length (at most 2^31 - 1; longer bodies report that); not called when unknown.
  virtual void ReceiveContentLength(int32_t contentLength) { (void)contentLength; }
  // One chunk, in the handler's buffer; false stops the transfer.
  virtual bool ReceiveData(const uint8_t* data, int32_t dataLength) = 0;
  virtual void CompleteContent() {}
  const std::vector<uint8_t>& Buffer() const { return m_buffer; }

 private:
  std::vector<uint8_t> m_buffer;
};

// A request body sent as it is.
class UploadHandlerRaw {
 public:
  explicit UploadHandlerRaw(std::vector<uint8_t> data) : m_data(std::move(data)) {}
  const std::vector<uint8_t>& GetData() const { return m_data; }
  // Sent as the "Content-Type" header unless the request sets one itself; empty: none.
  std::string contentType;

 private:
  std::vector<uint8_t> m_data;
};

}  // namespace Platform
