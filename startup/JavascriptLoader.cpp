/*
 * Preloads the script tree into a cache and serves module reads with that cache at hand.
 * LoadRootFiles lists the files, shares them out to a few worker threads through a PreloadJob,
 * waits for the last worker, and then moves the texts into m_CacheFiles. The workers touch only
 * the job, never the loader's members. DestroyClear marks the readers closed so that reads not yet
 * begun are skipped.
 */
#include "startup/JavascriptLoader.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/engine/Log.h"
#include "startup/FileExtension.h"
#include "startup/ModulePath.h"

namespace JavascriptUtils {
namespace {

namespace fs = std::filesystem;

// The match is case-sensitive and on the last three characters: "a.js" passes, "a.mjs" and
// "a.json" do not.
bool IsJsFile(const std::string& name) { return name.size() >= 3 && name.compare(name.size() - 3, 3, ".js") == 0; }

void ListFolder(const std::string& folder, std::vector<std::string>& out) {
  std::vector<std::string> subfolders;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) throw std::runtime_error("Could not find a part of the path '" + folder + "'.");
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory(ec))
      subfolders.push_back(folder + "/" + name);
    else if (entry.is_regular_file(ec) && IsJsFile(name))
      out.push_back(folder + "/" + name);
  }
  // Recursing only after the loop puts a folder's own files ahead of those in its subfolders:
  // "root/z.js" comes before "root/a/b.js".
  for (const std::string& sub : subfolders) ListFolder(sub, out);
}

// The reads of one preload, shared by the worker threads and the main thread's completion.
struct PreloadJob {
  std::vector<std::shared_ptr<PreloadReader>> readers;
  std::vector<std::string> texts;
  std::unique_ptr<std::atomic<bool>[]> read;  // read[i]: texts[i] holds the whole file
  std::atomic<size_t> next{0};
  std::atomic<int> running{0};
  std::mutex errorMutex;
  std::string error;  // the first failure, guarded by errorMutex
  Platform::TaskCompletionSource<void> done;
  std::vector<std::thread> workers;

  ~PreloadJob() {
    for (auto& t : workers) {
      if (!t.joinable()) continue;
      // A thread cannot join itself, so if the job is destroyed on one of its own workers, that
      // worker is detached and the others are joined.
      if (t.get_id() == std::this_thread::get_id())
        t.detach();
      else
        t.join();
    }
  }

  void Work() {
    // fetch_add gives each index to one worker only, so texts[i] has a single writer and needs no
    // lock.
    for (size_t i; (i = next.fetch_add(1)) < readers.size();) {
      PreloadReader& reader = *readers[i];
      if (reader.IsClosed()) continue;
      try {
        std::ifstream in(reader.Path(), std::ios::binary);  // owned by this read alone, read-only
        if (!in) throw std::runtime_error("Could not find file '" + reader.Path() + "'.");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("Could not read file '" + reader.Path() + "'.");
        in.close();
        reader.Close();
        texts[i] = Utils::FileExtension::DecodeText(bytes);
        // Set after the text is stored, so whoever sees true also sees the whole text. IsClosed
        // could not serve here, since a finished read closes its reader too.
        read[i].store(true);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (error.empty()) error = e.what();
        // Later fetch_add calls then return at least readers.size(), which ends each worker's
        // loop; reads already under way still finish.
        next.store(readers.size());  // the preload has failed: start no further reads
      }
    }
  }
};

}  // namespace

bool JavascriptLoader::FileExists(const std::string& modulePath) { return m_lookup.Exists(modulePath); }

std::string JavascriptLoader::ReadFile(const std::string& modulePath, std::string& debugPath) {
  // The lookup gets a null cache until a first preload has begun; after ClearCacheFiles it gets an
  // empty map instead.
  return m_lookup.Read(modulePath, debugPath, m_CacheFiles ? &*m_CacheFiles : nullptr);
}

std::vector<std::string> JavascriptLoader::ListRootFiles(const std::string& root) {
  std::vector<std::string> files;
  ListFolder(ModulePath::NormalizeRoot(root), files);
  return files;
}

Platform::Task<void> JavascriptLoader::LoadRootFiles() {
  std::shared_ptr<JavascriptLoader> self = shared_from_this();  // alive until the reads end
  // Drops the previous texts at once, so a preload that fails leaves an empty cache, not an old or
  // partial one.
  m_CacheFiles.emplace();
  Platform::Log::Info("[JavascriptLoader] LoadRootFiles Local");
  std::vector<std::string> files = ListRootFiles(m_Root);

  auto job = std::make_shared<PreloadJob>();
  for (std::string& f : files) job->readers.push_back(std::make_shared<PreloadReader>(std::move(f)));
  job->texts.resize(job->readers.size());
  job->read = std::make_unique<std::atomic<bool>[]>(job->readers.size());
  m_StreamReaders = job->readers;
  if (job->readers.empty()) co_return;

  Platform::Task<void> finished = job->done.GetTask();
  // Ten files get 4 workers, two files get 2.
  int workers = std::min<int>(PRELOAD_PARALLEL_READS, static_cast<int>(job->readers.size()));
  // Must be set before the first thread starts: a quick worker would otherwise count down from 0,
  // and no worker would see the 1 that completes the task.
  job->running = workers;
  for (int w = 0; w < workers; ++w) {
    // The job outlives its workers: its owner (this coroutine) joins them when it goes.
    job->workers.emplace_back([raw = job.get()] {
      raw->Work();
      if (raw->running.fetch_sub(1) == 1) raw->done.TrySetResult();  // the last worker reports
    });
  }
  co_await finished;
  {
    std::lock_guard<std::mutex> lock(job->errorMutex);
    // Thrown before the cache is filled, so one unreadable file fails the whole preload.
    if (!job->error.empty()) throw std::runtime_error(job->error);
  }
  // Reads that DestroyClear cut short leave their file out of the cache.
  for (size_t i = 0; i < job->readers.size(); ++i)
    if (job->read[i].load()) (*m_CacheFiles)[job->readers[i]->Path()] = std::move(job->texts[i]);
  (void)self;
}

void JavascriptLoader::ClearCacheFiles() {
  if (m_CacheFiles) m_CacheFiles->clear();
}

void JavascriptLoader::DestroyClear() {
  if (!m_StreamReaders) return;
  // Only sets flags and waits for no worker.
  for (auto& reader : *m_StreamReaders) reader->Close();
}

}  // namespace JavascriptUtils
