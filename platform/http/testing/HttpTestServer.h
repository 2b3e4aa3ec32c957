/*
 * Runs an httplib server whose handlers work on the library's threads while a test calls the
 * public methods from its own. The stored contents, the per-path records and the two flags are
 * shared between them under one mutex. A handler first records the request, then copies out the
 * content it needs, so later calls to Put do not affect a response under way. Construction returns
 * once the server is running, and destruction first wakes the stalled responses, then stops the
 * server and joins its thread.
 */
#pragma once
// Test support: an HTTP server on 127.0.0.1 at a free port, in a thread of its own, serving
//   /files/NAME            content put with Put (ranges honoured, 206)
//   /status/CODE           that status with the body "status CODE"
//   /redirect?to=URL       302 to URL
//   /broken/NAME           announces NAME's whole length, sends its first half and drops the connection
//   /stall/NAME            sends NAME's first half, then nothing until Release() (or the server stops)
//   /echo                  any method: "METHOD\nheader lines (lower-case name: value)\n\nbody"
// and counting the requests of every path. Thread-safe.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Platform::Testing {

class HttpTestServer {
 public:
  HttpTestServer() {
    m_server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req);
      std::string content;
      if (!Find(req.matches[1], content)) {
        res.status = 404;
        return;
      }
      // The whole content is handed over; the library itself cuts out a requested range and
      // answers 206.
      res.set_content(content, "application/octet-stream");
    });
    m_server.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req);
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    m_server.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req);
      res.set_redirect(req.get_param_value("to"));
    });
    m_server.Get(R"(/broken/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req);
      std::string content;
      Find(req.matches[1], content);
      // The library calls the provider again with a growing offset until the announced size is
      // reached. For 1000 bytes the first call, at offset 0, writes 500, and the second, at offset
      // 500, returns false and ends the connection early. The content is captured by copy because
      // the provider runs after this handler has returned.
      res.set_content_provider(content.size(), "application/octet-stream",
                               [content](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= content.size() / 2) return false;  // drops the connection
                                 sink.write(content.data(), content.size() / 2);
                                 return true;
                               });
    });
    m_server.Get(R"(/stall/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      Count(req);
      std::string content;
      Find(req.matches[1], content);
      res.set_content_provider(content.size(), "application/octet-stream",
                               [this, content](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) {
                                   sink.write(content.data(), content.size() / 2);
                                   return true;
                                 }
                                 std::unique_lock<std::mutex> lock(m_mutex);
                                 // The predicate is checked before sleeping, so a Release that
                                 // came earlier lets the response through without a pause.
                                 m_cv.wait(lock, [this] { return m_released || m_stopping; });
                                 // Stopping wins over releasing: the response is cut off even when
                                 // both flags are set.
                                 if (m_stopping) return false;
                                 // Unlocked before writing, so that a slow client does not block
                                 // the other handlers and the test's calls, which need the same
                                 // mutex.
                                 lock.unlock();
                                 sink.write(content.data() + offset, content.size() - offset);
                                 return true;
                               });
    });
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      Count(req);
      std::string out = req.method + "\n";
      for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out += lower + ": " + value + "\n";
      }
      out += "\n" + req.body;
      res.set_content(out, "text/plain");
    };
    m_server.Get("/echo", echo);
    m_server.Post("/echo", echo);
    m_server.Put("/echo", echo);
    m_server.set_keep_alive_max_count(1);  // no idle connection holds up the server's stop
    // Binding happens here, before the thread starts, so the port is known by the time Url is
    // used.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // The loop that follows holds the constructor until the server runs, so a request or a
    // destructor right after construction meets a running server.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::yield();
  }
  ~HttpTestServer() {
    {
      // The flag changes under the mutex so that a stalled handler cannot miss it between checking
      // its predicate and going to sleep. This has to precede stop and join, because a handler
      // still waiting would keep the server thread from ending.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_cv.notify_all();
    m_server.stop();
    m_thread.join();
  }

  int Port() const { return m_port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  void Put(const std::string& name, std::string content) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files[name] = std::move(content);
  }
  // Nothing resets the flag, so after one call later stalled requests are also sent in full
  // without a pause.
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
    }
    m_cv.notify_all();
  }
  // The path is counted without its query, so all redirects share "/redirect".
  int Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
  }
  // The Range header of the last request of `path` ("" when none).
  std::string LastRange(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ranges.find(path);
    return it == m_ranges.end() ? std::string() : it->second;
  }

 private:
  // Takes the mutex itself, as Find does, so neither may be called with it held. A request without
  // a Range header replaces the value an earlier one left.
  void Count(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts[req.path];
    m_ranges[req.path] = req.get_header_value("Range");
  }
  bool Find(const std::string& name, std::string& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_files.find(name);
    if (it == m_files.end()) return false;
    out = it->second;
    return true;
  }
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  // Mutable so that the const readers can lock it.
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_released = false, m_stopping = false;
  std::map<std::string, std::string> m_files;
  std::map<std::string, int> m_counts;
  std::map<std::string, std::string> m_ranges;
};

}  // namespace Platform::Testing
