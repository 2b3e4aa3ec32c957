// The asset subsystem's hot paths against the tools a user would reach for, measured in the same run:
//   BM_StreamingDownload  256 MiB over loopback through DownloadFileHandler (MD5 checked) vs `curl -o`
//                         (x_curl = curl's time / ours; goal >= 0.9)
//   BM_DownloadFile       the same through HttpRequestTool.DownloadFile (body in memory), with peak RSS
//   BM_FileMd5            MD5Tool.MD5File of 256 MiB vs `openssl dgst -md5` (x_openssl, goal >= 0.9)
//   BM_GzipInflate        GZip.Inflate of 64 MiB of text vs `zcat` (x_zcat, goal >= 0.9)
//   BM_CatalogRewrite     ReplaceRemoteRuntimePath and a merge of 50,000-entry catalogs vs python's
//                         json load and dump of the same file (x_python = python's time / ours; goal >= 1)
//   BM_PaintConsentScene  drawing the consent scene into the 1080 x 1920 framebuffer vs clearing it
//                         with memset (x_memset = memset's time / ours)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "assets/AssetCatalog.h"
#include "assets/DownloadFileHandler.h"
#include "assets/HttpRequestTool.h"
#include "assets/util/Digest.h"
#include "assets/util/GZip.h"
#include "assets/util/MD5Tool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/testing/HttpTestServer.h"
#include "startup/StartupUi.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Wall time of a shell command (its output discarded); best of `runs`.
double Command(const std::string& cmd, int runs = 2) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    if (std::system((cmd + " > /dev/null 2>&1").c_str()) != 0) return -1;
    best = std::min(best, Seconds(t0, Clock::now()));
  }
  return best;
}

struct Scratch {
  Scratch() : path(fs::temp_directory_path() / ("gh_bench_assets_" + std::to_string(::getpid()))) { fs::create_directories(path); }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

struct Quiet {
  Quiet() { Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {}); }
  ~Quiet() { Platform::Log::ResetOutput(); }
};

std::string RandomBytes(size_t n) {
  std::string s(n, '\0');
  std::mt19937_64 rng(7);
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t v = rng();
    std::memcpy(&s[i], &v, 8);
  }
  return s;
}

const std::string& BigFile() {
  static const std::string content = RandomBytes(size_t{256} << 20);
  return content;
}

long PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

void BM_StreamingDownload(benchmark::State& state) {
  Quiet quiet;
  Scratch dir;
  Platform::Testing::HttpTestServer server;
  server.Put("big", BigFile());
  const std::string url = server.Url("/files/big");
  const std::string md5 = Digest::Md5Hex(BigFile().data(), BigFile().size());
  double curl = Command("curl -s -o " + (dir.path / "curl.bin").string() + " " + url);
  Platform::Engine engine({.clock = std::make_shared<Platform::SteppedClock>(), .dataPath = dir.path, .randomSeed = 1u});
  double ours = 0;
  for (auto _ : state) {
    std::error_code ec;
    fs::remove(dir.path / "ours.bin", ec);
    auto d = std::make_shared<HttpDownloadData>();
    d->filePath = (dir.path / "ours.bin").string();
    d->md5 = md5;
    d->fileSize = static_cast<int64_t>(BigFile().size());
    bool ok = false;
    d->successCallback = [&] { ok = true; };
    auto t0 = Clock::now();
    auto handler = std::make_shared<DownloadFileHandler>(d);
    auto req = Platform::WebRequest::Get(url);
    req->downloadHandler = handler;
    auto op = req->SendWebRequest();
    while (!op->IsDone()) {
      engine.RunFrame();
      Platform::HttpClient::Get().Poll(5);
    }
    ours = Seconds(t0, Clock::now());
    if (!ok) state.SkipWithError("the download failed its check");
  }
  state.counters["ours_s"] = ours;
  state.counters["curl_s"] = curl;
  state.counters["x_curl"] = curl > 0 ? curl / ours : 0;
}
BENCHMARK(BM_StreamingDownload)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DownloadFile(benchmark::State& state) {
  Quiet quiet;
  Scratch dir;
  Platform::Testing::HttpTestServer server;
  server.Put("big", BigFile());
  const std::string url = server.Url("/files/big");
  const std::string md5 = Digest::Md5Hex(BigFile().data(), BigFile().size());
  double curl = Command("curl -s -o " + (dir.path / "curl.bin").string() + " " + url);
  Platform::Engine engine({.clock = std::make_shared<Platform::SteppedClock>(), .dataPath = dir.path, .randomSeed = 1u});
  auto* tool = Platform::GameObject::Create("Http")->AddComponent<HttpRequestTool>();
  long before = PeakRssMb();
  double ours = 0;
  for (auto _ : state) {
    bool ok = false;
    auto t0 = Clock::now();
    Platform::RoutineHandle h = tool->StartCoroutine(tool->DownloadFile(url, (dir.path / "ours.bin").string(), 0, md5,
                                                                        [&] { ok = true; }, nullptr, nullptr));
    while (h.IsRunning()) {
      engine.RunFrame();
      Platform::HttpClient::Get().Poll(5);
    }
    ours = Seconds(t0, Clock::now());
    if (!ok) state.SkipWithError("the download failed its check");
  }
  state.counters["x_curl"] = curl > 0 ? curl / ours : 0;
  state.counters["peak_rss_mb"] = static_cast<double>(PeakRssMb());
  state.counters["rss_before_mb"] = static_cast<double>(before);
}
BENCHMARK(BM_DownloadFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FileMd5(benchmark::State& state) {
  Scratch dir;
  fs::path file = dir.path / "big.bin";
  std::ofstream(file, std::ios::binary).write(BigFile().data(), static_cast<std::streamsize>(BigFile().size()));
  double openssl = Command("openssl dgst -md5 " + file.string(), 3);
  double best = 1e30;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(MD5Tool::MD5File(file.string()));
    best = std::min(best, Seconds(t0, Clock::now()));
  }
  state.counters["x_openssl"] = openssl > 0 ? openssl / best : 0;
}
BENCHMARK(BM_FileMd5)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GzipInflate(benchmark::State& state) {
  Scratch dir;
  std::string text;
  for (int i = 0; text.size() < (size_t{64} << 20); ++i) text += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(i * 7) + "\"},\n";
  uLongf n = compressBound(static_cast<uLong>(text.size()));
  std::vector<uint8_t> packed(n + 32);
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(text.data());
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  fs::path file = dir.path / "t.gz";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  double zcat = Command("zcat " + file.string(), 3);
  double best = 1e30;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(GZip::Inflate(packed.data(), packed.size()));
    best = std::min(best, Seconds(t0, Clock::now()));
  }
  state.counters["x_zcat"] = zcat > 0 ? zcat / best : 0;
}
BENCHMARK(BM_GzipInflate)->Iterations(3)->Unit(benchmark::kMillisecond);

std::string Catalog(int n, const char* root, int hashSeed) {
  std::string s = "{\"m_LocatorId\":\"AddressablesMainContentCatalog\",\"m_InternalIds\":[";
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += "\"" + std::string(root) + "/Android/ui/panel" + std::to_string(i) + "_" + std::to_string((i * 2654435761u + hashSeed) % 1000000007) + ".bundle\"";
  }
  s += "],\"m_KeyDataString\":\"" + std::string(200000, 'A') + "\",\"m_Sizes\":[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i * 37);
  return s + "]}";
}

void BM_CatalogRewrite(benchmark::State& state) {
  Quiet quiet;
  Scratch dir;
  const std::string remote = Catalog(50000, "{ServerData}", 1);
  const std::string local = Catalog(50000, AssetCatalog::kLocalRuntimePath, 2);
  fs::path file = dir.path / "catalog.json";
  std::ofstream(file) << remote;
  double python = Command("python3 -c \"import json; d=json.load(open('" + file.string() +
                              "', encoding='utf-8')); open('/dev/null','w').write(json.dumps(d, indent=2, ensure_ascii=False))\"",
                          3);
  double pythonStart = Command("python3 -c \"import json\"", 3);
  double replace = 1e30, merge = 1e30;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(AssetCatalog::ReplaceRemoteRuntimePath(remote, "https://cdn.example/res/"));
    auto t1 = Clock::now();
    AssetCatalog::SetLocalCatalog(local);
    AssetCatalog::SetRemoteCatalog(remote);
    benchmark::DoNotOptimize(AssetCatalog::CheckUpdateCatalog("https://cdn.example/res/"));
    auto t2 = Clock::now();
    replace = std::min(replace, Seconds(t0, t1));
    merge = std::min(merge, Seconds(t1, t2));
  }
  double pyWork = python - pythonStart;
  state.counters["replace_ms"] = replace * 1e3;
  state.counters["merge_ms"] = merge * 1e3;
  state.counters["python_ms"] = python * 1e3;
  state.counters["python_minus_start_ms"] = pyWork * 1e3;
  state.counters["x_python"] = python > 0 ? pyWork / replace : 0;
}
BENCHMARK(BM_CatalogRewrite)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PaintConsentScene(benchmark::State& state) {
  Quiet quiet;
  Platform::Engine engine({.clock = std::make_shared<Platform::SteppedClock>(), .randomSeed = 1u});
  Startup::BuildLogoScene();
  engine.StepFrame(1.0 / 60);
  std::vector<uint8_t> plain(size_t{1080} * 1920 * 3);
  auto t0 = Clock::now();
  constexpr int kClears = 50;
  for (int i = 0; i < kClears; ++i) {
    std::memset(plain.data(), i, plain.size());
    benchmark::ClobberMemory();
  }
  double clear = Seconds(t0, Clock::now()) / kClears;
  double total = 0;
  for (auto _ : state) {
    engine.GetScreenSurface().Invalidate();
    auto a = Clock::now();
    benchmark::DoNotOptimize(engine.GetFrameBuffer().Pixels().data());
    total += Seconds(a, Clock::now());
  }
  state.counters["memset_ms"] = clear * 1e3;
  state.counters["x_memset"] = clear / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PaintConsentScene)->Unit(benchmark::kMillisecond);

}  // namespace
