// mirror-viewer as its users run it: the command line, frames from a real mirror sender written as PNG
// files where no display exists, and shown in a window under Xvfb (a screenshot compared by pixels).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "devtools/MirrorSocket.h"
#include "devtools/viewer/PngFile.h"
#include "tests/startup/ChildProcess.h"

#ifdef GH_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace QX::Game::Tool;
using Bytes = std::vector<uint8_t>;

// The width keeps x * 4 at 252 or less and the height keeps y * 5 at 235 or less. The tests also
// spell the size out as "64x48" in the expected output line and window title, so change them
// together.
constexpr int kWidth = 64, kHeight = 48;

// A frame with a distinct colour per pixel, bottom row first (as the mirror sends it).
Bytes Frame(int seed) {
  Bytes b(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &b[(static_cast<size_t>(y) * kWidth + x) * 3];
      // Red wraps modulo 256 once the seed is added: x = 63 with seed 5 gives 257, stored as 1.
      // The 64 red values still differ from one another, because steps of 4 fill one cycle of 256
      // exactly, so a shifted or mirrored picture cannot pass for the right one.
      p[0] = static_cast<uint8_t>(x * 4 + seed), p[1] = static_cast<uint8_t>(y * 5), p[2] = static_cast<uint8_t>(x ^ y);
    }
  return b;
}

// Converts between the sender's row order and that of PNG files and screenshots. Output row y
// comes from input row 47 - y, with 192 bytes to a row, so applying it twice gives the input back.
Bytes TopRowFirst(const Bytes& bottomFirst) {
  Bytes out(bottomFirst.size());
  const size_t row = kWidth * 3;
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(bottomFirst.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * row), row,
                out.begin() + static_cast<std::ptrdiff_t>(y * row));
  return out;
}

struct ScratchDir {
  // The random number in the name keeps test processes that run side by side out of each other's
  // files. The initialiser sets the path before the constructor body creates the directory.
  fs::path path = fs::temp_directory_path() / ("gh_mirror_viewer_" + std::to_string(std::random_device{}()));
  ScratchDir() { fs::create_directories(path); }
  ~ScratchDir() { fs::remove_all(path); }
};

// The port on the viewer's first line: "mirror-viewer: listening on 127.0.0.1:PORT (...)".
int ListeningPort(e2e::ChildProcess& viewer) {
  std::optional<std::string> line = viewer.ReadLine();
  if (!line) return -1;
  const size_t colon = line->find("127.0.0.1:");
  if (colon == std::string::npos) return -1;
  return std::stoi(line->substr(colon + 10));
}

// A sender connected to the viewer, as the game's mirror is.
struct Sender {
  MirrorTcpClient client{100};
  bool Connect(int port) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false, ok = false;
    // The callback is turned into a blocking answer. Both flags are written under the mutex, and
    // the wait tests done before it sleeps, so a callback that ran earlier is not missed. A wait
    // of 20 seconds without an answer counts as a failed connection.
    client.BeginConnect("127.0.0.1", port, [&](bool k, const std::string&) {
      std::lock_guard<std::mutex> lock(m);
      done = true, ok = k;
      cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, 20s, [&] { return done; }) && ok;
  }
  void Size(int w, int h) {
    // Kind 1 carries the screen size as two 16-bit numbers and has to precede the first picture;
    // kind 2, sent by Shot, carries gzip-compressed pixels without any size of their own.
    client.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(static_cast<uint16_t>(w), static_cast<uint16_t>(h))),
                false);
  }
  void Shot(const Bytes& pixels) {
    Bytes gz;
    MirrorGzipEncoder().Compress(pixels, gz);
    client.Send(MirrorFrame::Build(2, gz), false);
  }
};

TEST(MirrorViewerTest, HelpAndBadArguments) {
  e2e::ChildProcess help(GH_MIRROR_VIEWER, {"--help"});
  ASSERT_TRUE(help.WaitForLine("usage: mirror-viewer [--port P]"));
  EXPECT_EQ(help.Wait(), 0);
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {{{"--port", "70000"}, "--port needs a port from 0 to 65535"},
               {{"--bind", "lan"}, "--bind needs an IPv4 address"},
               {{"--frames", "0"}, "--frames needs a whole number"},
               {{"--colour"}, "unknown argument '--colour'"}};
  // Status 2 stands for a command line that was refused, as opposed to the 1 expected for a port
  // that is taken.
  for (const Case& c : cases) {
    e2e::ChildProcess bad(GH_MIRROR_VIEWER, c.args);
    EXPECT_TRUE(bad.WaitForLine(c.reason)) << c.reason;
    EXPECT_EQ(bad.Wait(), 2);
  }
}

TEST(MirrorViewerTest, BusyPortFailsWithAReason) {
  ScratchDir dir;
  // Port 0 lets the system choose a free port, so the test does not depend on a fixed number being
  // available; the second viewer then asks for the port the first one reported.
  e2e::ChildProcess first(GH_MIRROR_VIEWER, {"--port", "0", "--bind", "127.0.0.1", "--png", dir.path.string()},
                          {"DISPLAY=", "WAYLAND_DISPLAY="});
  const int port = ListeningPort(first);
  ASSERT_GT(port, 0);
  e2e::ChildProcess second(GH_MIRROR_VIEWER,
                           {"--port", std::to_string(port), "--bind", "127.0.0.1", "--png", dir.path.string()},
                           {"DISPLAY=", "WAYLAND_DISPLAY="});
  EXPECT_TRUE(second.WaitForLine("cannot listen on 127.0.0.1:" + std::to_string(port)));
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(first.Stop(), 0);
}

TEST(MirrorViewerTest, WithoutADisplayFramesBecomePngFiles) {
  ScratchDir dir;
  // With --frames 2 the viewer ends by itself after the second frame it accepts, which is why the
  // test can wait for its exit instead of stopping it.
  e2e::ChildProcess viewer(GH_MIRROR_VIEWER,
                           {"--port", "0", "--bind", "127.0.0.1", "--png", dir.path.string(), "--frames", "2"},
                           {"DISPLAY=", "WAYLAND_DISPLAY="});
  const int port = ListeningPort(viewer);
  ASSERT_GT(port, 0) << (viewer.Lines().empty() ? "" : viewer.Lines()[0]);
  Sender sender;
  ASSERT_TRUE(sender.Connect(port));
  sender.Shot(Frame(1));  // before the size: ignored
  sender.Size(kWidth, kHeight);
  sender.Shot(Frame(2));
  Bytes damaged;
  MirrorGzipEncoder().Compress(Frame(9), damaged);
  // Cutting the compressed data in half leaves a gzip stream without its end. The viewer must warn
  // and go on reading, since the good frame with seed 3 follows on the same connection.
  damaged.resize(damaged.size() / 2);
  sender.client.Send(MirrorFrame::Build(2, damaged), false);
  sender.Shot(Frame(3));
  // The exit comes first so that the output is complete when its last line is examined below.
  ASSERT_EQ(viewer.Wait(), 0);
  bool warned = false;
  for (const std::string& l : viewer.Lines()) warned |= l.find("warning: skipped a damaged screenshot frame") != std::string::npos;
  EXPECT_TRUE(warned);
  EXPECT_EQ(viewer.Lines().back(), "mirror-viewer: 2 frames shown");
  for (int i : {1, 2}) {
    int w = 0, h = 0;
    Bytes rgb;
    std::string error;
    const fs::path file = dir.path / ("frame-00000" + std::to_string(i) + ".png");
    ASSERT_TRUE(ReadRgbPng(file, w, h, rgb, error)) << file << ": " << error;
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Of the seeds 1, 2, 9 and 3 that were sent, only 2 and 3 count, and they are numbered without
    // gaps: file 1 holds seed 2 and file 2 holds seed 3.
    EXPECT_TRUE(rgb == TopRowFirst(Frame(i + 1))) << "frame " << i << " differs";
  }
  EXPECT_FALSE(fs::exists(dir.path / "frame-000003.png"));
}

#ifdef GH_HAVE_X11
// A private X server on a free display.
struct Xvfb {
  std::unique_ptr<e2e::ChildProcess> process;
  std::string display;
  ~Xvfb() {
    if (process) process->Stop();  // a terminated server removes its socket and lock file
  }
  // Returns an empty string when neither path exists, which the test uses to skip itself.
  static std::string Program() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (fs::exists(p)) return p;
    return {};
  }
  bool Start() {
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output once it is ready, so no display number has to be guessed.
    process = std::make_unique<e2e::ChildProcess>(
        Program(), std::vector<std::string>{"-displayfd", "1", "-screen", "0", "320x240x24", "-nolisten", "tcp"});
    // Other output is passed over until a line of digits alone arrives; "99" becomes the display
    // ":99". If the lines stop first, Start returns false.
    while (auto line = process->ReadLine(20s))
      if (!line->empty() && line->find_first_not_of("0123456789") == std::string::npos) {
        display = ":" + *line;
        return true;
      }
    return false;
  }
};

// The window named `title`, or 0.
Window FindWindow(Display* d, Window w, const std::string& title) {
  // Searches depth first from w. The name and the child list are allocated by Xlib and belong to
  // the caller, hence the XFree calls before returning.
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool match = title == name;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) found = FindWindow(d, children[i], title);
  if (children) XFree(children);
  return found;
}

// The window's pixels, RGB top row first; empty when it is not (yet) the frame's size.
Bytes Screenshot(Display* d, Window w) {
  XWindowAttributes a{};
  // XGetImage on a window that is unmapped or smaller than the requested area raises an X error,
  // and Xlib's default handler ends the program. Checking size and visibility first turns the time
  // before the resize into an empty result that the caller can retry.
  if (!XGetWindowAttributes(d, w, &a) || a.width != kWidth || a.height != kHeight || a.map_state != IsViewable) return {};
  XImage* image = XGetImage(d, w, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (!image) return {};
  Bytes out;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // The shifts rely on red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so a pixel
      // of 0x123456 yields 0x12, 0x34, 0x56.
      out.push_back(static_cast<uint8_t>((p & image->red_mask) >> 16));
      out.push_back(static_cast<uint8_t>((p & image->green_mask) >> 8));
      out.push_back(static_cast<uint8_t>(p & image->blue_mask));
    }
  XDestroyImage(image);
  return out;
}

TEST(MirrorViewerTest, WithADisplayTheWindowShowsTheFrame) {
  if (Xvfb::Program().empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  // Declared before the viewer so that it is destroyed after it: the viewer's display must outlive
  // the viewer.
  Xvfb x;
  ASSERT_TRUE(x.Start()) << "Xvfb did not report a display";
  // In sanitizer builds the desktop libraries SDL loads (D-Bus, the X11 back end, unloaded again at
  // exit) keep allocations of their own to the end: leak checks stay off for this child only.
  e2e::ChildProcess viewer(GH_MIRROR_VIEWER, {"--port", "0", "--bind", "127.0.0.1"},
                           {"DISPLAY=" + x.display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                            "ASAN_OPTIONS=detect_leaks=0"});
  const int port = ListeningPort(viewer);
  ASSERT_GT(port, 0) << (viewer.Lines().empty() ? "" : viewer.Lines()[0]);
  EXPECT_NE(viewer.Lines()[0].find("(window)"), std::string::npos) << viewer.Lines()[0];
  Sender sender;
  ASSERT_TRUE(sender.Connect(port));
  sender.Size(kWidth, kHeight);
  const Bytes frame = Frame(5);
  sender.Shot(frame);
  ASSERT_TRUE(viewer.WaitForLine("showing 64x48 frames"));

  Display* d = XOpenDisplay(x.display.c_str());
  ASSERT_NE(d, nullptr);
  const Window w = FindWindow(d, DefaultRootWindow(d), "mirror-viewer 64x48");
  ASSERT_NE(w, 0u);
  // The window takes the frame's size and shows it once the server has carried out the resize;
  // every frame sent again is drawn again.
  const Bytes expected = TopRowFirst(frame);
  Bytes shot;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while ((shot = Screenshot(d, w)) != expected && std::chrono::steady_clock::now() < deadline) sender.Shot(frame);
  XCloseDisplay(d);
  ASSERT_EQ(shot.size(), expected.size()) << "the window never took the frame's size";
  // Counting the differences keeps a failure to one number instead of a dump of 9216 bytes; the
  // size check above keeps the index in range.
  size_t differing = 0;
  for (size_t i = 0; i < shot.size(); ++i) differing += shot[i] != expected[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(viewer.Stop(), 0);
}
#endif

}  // namespace
