// mirror-viewer: shows the screen a game mirrors (the console's "connect" command) in a desktop window,
// or writes the frames as PNG files where no display exists. Senders are accepted one after another.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/MirrorSocket.h"
#include "devtools/viewer/PngFile.h"
#include "devtools/viewer/ViewerFrames.h"
#include "devtools/viewer/ViewerOptions.h"
#include "devtools/viewer/ViewerWindow.h"

namespace {

using namespace QX::Game::Tool;

// Set by the signal handler and read by the main loop, which comes back to it after a Pump of
// about 15 ms or a Wait of about 100 ms, plus the handling of one batch.
std::atomic<bool> g_quit{false};
extern "C" void OnSignal(int) { g_quit.store(true); }

// The returned value becomes the exit status: 2 for a bad command line, 1 otherwise.
int Fail(const std::string& reason, int status = 1) {
  std::fprintf(stderr, "mirror-viewer: %s\n", reason.c_str());
  return status;
}

void Say(const std::string& line) {
  std::fprintf(stdout, "mirror-viewer: %s\n", line.c_str());
  // Without the flush, a program reading a pipe would get the listening line only when the buffer
  // fills.
  std::fflush(stdout);
}

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty string counts as no display.
  return (x && *x) || (w && *w);
}

// What the server's thread hands to the main loop.
struct Mailbox {
  std::mutex mutex;
  std::condition_variable changed;
  MirrorInbox messages{4};
  MirrorEventList notes;
  std::atomic<int> senders{0};
  void Notify() {
    std::lock_guard<std::mutex> lock(mutex);
    changed.notify_all();
  }
  // The wait has no predicate, so it may end early or miss a notification sent before it began.
  // That costs at most about ms, because the main loop looks into both queues after each wait.
  void Wait(int ms) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait_for(lock, std::chrono::milliseconds(ms));
  }
};

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  ViewerParseResult parsed = ParseViewerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Ok()) return Fail(parsed.error + " (see --help)", 2);
  const ViewerOptions& o = parsed.options;
  if (o.help) {
    std::fputs(ViewerUsageText().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<ViewerWindow> window;
  bool png = o.output == ViewerOptions::Output::Png;
  // A window is tried when asked for, or when Auto finds a display. If opening fails, an explicit
  // --window is an error, while Auto falls back to PNG files.
  if (!png && (o.output == ViewerOptions::Output::Window || HaveDisplay())) {
    std::string error;
    window = ViewerWindow::Open("mirror-viewer", error);
    if (!window && o.output == ViewerOptions::Output::Window) return Fail("cannot open a window: " + error);
    png = !window;
  }
  if (png) {
    std::error_code ec;
    fs::create_directories(o.pngFolder, ec);
    if (ec || !fs::is_directory(o.pngFolder)) return Fail("cannot use the folder " + o.pngFolder.string());
  }

  Mailbox mail;
  // Declared after mail so that it is destroyed first: its callbacks hold references to mail.
  MirrorTcpServer server;
  MirrorTcpServer::Options so;
  so.bindAddress = o.bind;
  so.port = o.port;
  so.acceptMany = true;
  try {
    server.Start(
        so,
        [&](const std::string&, const std::string& remote) {
          mail.senders.fetch_add(1);
          mail.notes.Add("sender " + remote + " connected");
          mail.Notify();
        },
        [&](std::vector<uint8_t>&& m) {
          mail.messages.Push(std::move(m));
          mail.Notify();
        },
        [&](const std::string& reason) {
          mail.notes.Add(reason.empty() ? "sender disconnected" : "sender dropped: " + reason);
          mail.Notify();
        });
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The port is taken from the server, not from the options, because --port 0 leaves the choice
  // open until Start.
  Say("listening on " + o.bind + ":" + std::to_string(server.Port()) +
      (png ? " (frames as PNG files in " + o.pngFolder.string() + ")" : " (window)"));

  auto frames = std::make_unique<ViewerFrames>();
  int sendersSeen = 0;
  int64_t shown = 0;
  bool announced = false;
  std::vector<uint8_t> topFirst;
  while (!g_quit.load() && !(o.frames && shown >= *o.frames)) {
    if (window) {
      if (!window->Pump(15)) break;
    } else {
      mail.Wait(100);
    }
    for (const std::string& note : mail.notes.TakeAll()) Say(note);
    // A changed count means a new connection since the last pass. The fresh ViewerFrames drops the
    // old size and decoder, so screenshots are ignored until a size message comes; shown keeps
    // counting across senders.
    if (const int senders = mail.senders.load(); senders != sendersSeen) {
      sendersSeen = senders;  // a new sender starts from its own size message
      frames = std::make_unique<ViewerFrames>();
      announced = false;
    }
    for (const std::vector<uint8_t>& message : mail.messages.TakeAll()) {
      std::string note;
      switch (frames->Handle(message, note)) {
        case ViewerFrames::Result::Refused:
        case ViewerFrames::Result::Skipped: std::fprintf(stderr, "mirror-viewer: warning: %s\n", note.c_str()); break;
        case ViewerFrames::Result::Resized:
          announced = false;
          if (window) window->SetTitle("mirror-viewer " + std::to_string(frames->Width()) + "x" +
                                       std::to_string(frames->Height()));
          break;
        case ViewerFrames::Result::Shown: {
          frames->TopRowFirst(topFirst);
          std::string error;
          bool ok;
          if (window) {
            ok = window->Show(frames->Width(), frames->Height(), topFirst, error);
          } else {
            char name[32];
            // Numbered from 1: the first file is frame-000001.png. Even a 19-digit count fits the
            // 32 bytes, with 6 + 19 + 4 characters and the terminator.
            std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(shown + 1));
            ok = WriteRgbPng(o.pngFolder / name, frames->Width(), frames->Height(), topFirst, error);
          }
          if (!ok) {
            server.Stop();
            return Fail(error);
          }
          ++shown;
          // Said once after a size message or a new sender, and only when a frame was really
          // shown.
          if (!announced) {
            announced = true;
            Say("showing " + std::to_string(frames->Width()) + "x" + std::to_string(frames->Height()) + " frames");
          }
          break;
        }
        case ViewerFrames::Result::Ignored: break;
      }
      // The while condition is tested only between batches: with --frames 1 and two screenshots in
      // one batch, the second would be shown as well.
      if (o.frames && shown >= *o.frames) break;
    }
  }
  server.Stop();
  Say(std::to_string(shown) + " frames shown");
  return 0;
}
