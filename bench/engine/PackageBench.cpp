// Package look-ups as the script loaders make them: a built-in resource probed by name with every
// extension, mostly missing (modules live in the persistent folder), and a hit read in full.
// Folder and zip packages of the same layout should cost about the same.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/engine/Package.h"
#include "platform/engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using Platform::Package;
using Platform::Resources;

// A package of a few hundred files in res/ and assets/, as a folder and as a zip beside it.
struct BenchPackage {
  fs::path root;
  std::shared_ptr<Package> folder, zip;
  BenchPackage() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("gh_bench_package_" + std::to_string(rd()));
    fs::path pkg = root / "pkg";
    for (int d = 0; d < 10; ++d)
      for (int f = 0; f < 30; ++f) {
        std::string name = "res/JavaScript/d";
        name += std::to_string(d);
        name += "/m";
        name += std::to_string(f);
        name += ".js";
        fs::path p = pkg / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << "module.exports = " << f << ";\n";
      }
    fs::create_directories(pkg / "assets");
    std::ofstream(pkg / "res/AppConfig.json", std::ios::binary) << "{}";
    int err = 0;
    zip_t* z = zip_open((root / "pkg.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto& e : fs::recursive_directory_iterator(pkg)) {
      if (!e.is_regular_file()) continue;
      std::string name = e.path().lexically_relative(pkg).generic_string();
      zip_file_add(z, name.c_str(), zip_source_file(z, e.path().c_str(), 0, -1), 0);
    }
    zip_close(z);
    folder = Package::Open(pkg);
    zip = Package::Open(root / "pkg.zip");
  }
  ~BenchPackage() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

BenchPackage& Bench() {
  static BenchPackage bench;
  return bench;
}

const Package& Pick(bool zip) { return zip ? *Bench().zip : *Bench().folder; }

// A module key that is not a built-in resource: all seven candidates miss.
void BM_ResourceMiss(benchmark::State& state, bool zip) {
  const Package& package = Pick(zip);
  int i = 0;
  for (auto _ : state) {
    std::string key = "JavaScript/d" + std::to_string(i % 10) + "/gen" + std::to_string(i % 30) + ".js";
    benchmark::DoNotOptimize(Resources::Locate(package, key));
    ++i;
  }
}
// A missing module in a folder the package does not have.
void BM_ResourceMissNoFolder(benchmark::State& state, bool zip) {
  const Package& package = Pick(zip);
  for (auto _ : state) benchmark::DoNotOptimize(Resources::Locate(package, "gen/d07/m042.js"));
}
// A resource found under its extension and read.
void BM_ResourceHitAndRead(benchmark::State& state, bool zip) {
  const Package& package = Pick(zip);
  int i = 0;
  for (auto _ : state) {
    std::string key = "JavaScript/d" + std::to_string(i % 10) + "/m" + std::to_string(i % 30);
    benchmark::DoNotOptimize(Resources::LoadText(package, key));
    ++i;
  }
}

BENCHMARK_CAPTURE(BM_ResourceMiss, folder, false);
BENCHMARK_CAPTURE(BM_ResourceMiss, zip, true);
BENCHMARK_CAPTURE(BM_ResourceMissNoFolder, folder, false);
BENCHMARK_CAPTURE(BM_ResourceMissNoFolder, zip, true);
BENCHMARK_CAPTURE(BM_ResourceHitAndRead, folder, false);
BENCHMARK_CAPTURE(BM_ResourceHitAndRead, zip, true);

}  // namespace
