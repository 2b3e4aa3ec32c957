/*
 * Gives read access to files held in either a plain folder or a zip archive, behind the same
 * calls. Open picks the kind and prepares a full name index for a zip or an empty listing cache
 * for a folder. Look-ups normalize the path first; in a folder, links are then resolved and the
 * result must still lie under the root. Absence is reported as false, nullopt or an empty list,
 * while a file that is found but cannot be read whole throws PackageReadError.
 */
#include "platform/engine/Package.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

namespace Platform {
namespace fs = std::filesystem;

// Filled in Open and not changed afterwards, which is why look-ups read it without a lock.
struct Package::ZipIndex {
  std::map<std::string, zip_uint64_t> files;  // normalized name -> entry index
  std::set<std::string> folders;              // every folder that holds something
};

// The names in each folder looked up so far. A listing is trusted while the folder's identity and
// change time are those read just before it was listed. A change in the same clock tick as the
// listing would leave the change time equal, so a listing read within kSettle of the folder's last
// change is read again on every look-up until it is older than that (file-system change times are
// taken from a clock coarser than the real-time clock, by one scheduler tick at most).
struct Package::FolderIndex {
  static constexpr long long kSettleNs = 50'000'000;
  struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec changed{};
    bool settled = false;
    std::set<std::string, std::less<>> names;
  };
  std::string root;  // canonical root with a trailing '/'
  // Guards listings and their contents; root is set in Open and only read afterwards.
  std::mutex mutex;
  std::unordered_map<std::string, Listing> listings;  // folder ("" for the root) -> its names
};

// Remembers the last folder examined within one batch of look-ups. FirstFile passes the same one
// for its candidates, so neighbours in one folder share a single stat; a lone look-up starts with
// a fresh one.
struct Package::FolderStat {
  bool looked = false;
  std::string folder;
  bool isFolder = false;
  bool listed = false;  // its listing is current for this batch
  struct stat st;
};

namespace {

// Compares whole components, so /data/pkg does not contain /data/pkg2. A path is under itself.
// Both arguments must already be canonical, since links and dot-dot parts are not resolved here.
bool IsUnder(const fs::path& root, const fs::path& p) {
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q)
    if (q == p.end() || *q != *r) return false;
  return true;
}

zip_t* AsZip(void* z) { return static_cast<zip_t*>(z); }

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

// Turns a path into the one form used as a key: forward slashes, with no empty, dot or dot-dot
// parts. For example a\b/../c.txt becomes a/c.txt. The package root comes out as an empty string,
// and nullopt means the path is refused.
std::optional<std::string> Package::Normalize(std::string_view path) {
  // The C calls used later stop at a NUL, so they would see a shorter name than the one checked
  // here.
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (!p.empty() && p.front() == '/') return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    std::string part = p.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;  // leaves the package
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  // A drive letter is refused where the path ends up starting with one ("a/../C:x" as well as "C:x"),
  // so the confined form of a path is always accepted again, unchanged.
  if (!parts.empty() && parts[0].size() >= 2 && parts[0][1] == ':' &&
      std::isalpha(static_cast<unsigned char>(parts[0][0])))
    return std::nullopt;
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

std::shared_ptr<Package> Package::Open(const fs::path& path, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<Package> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::file_status st = fs::status(absolute, ec);
  if (ec || !fs::exists(st)) return fail("package not found: " + absolute.string());
  std::shared_ptr<Package> pkg(new Package());
  pkg->m_path = absolute;
  if (fs::is_directory(st)) {
    pkg->m_kind = Kind::Folder;
    // The confinement checks compare against this resolved form, because resolved file paths would
    // not match a root that itself runs through a link.
    pkg->m_canonicalRoot = fs::canonical(absolute, ec);
    if (ec) return fail("package folder unreadable: " + absolute.string() + ": " + ec.message());
    // Opening the folder once makes a missing read permission fail here, where otherwise look-ups
    // would just report files as absent.
    fs::directory_iterator probe(absolute, ec);
    if (ec) return fail("package folder unreadable: " + absolute.string() + ": " + ec.message());
    pkg->m_folder = std::make_unique<FolderIndex>();
    pkg->m_folder->root = pkg->m_canonicalRoot.string();
    if (pkg->m_folder->root.back() != '/') pkg->m_folder->root += '/';
    return pkg;
  }
  if (!fs::is_regular_file(st)) return fail("package is neither a folder nor a file: " + absolute.string());
  int code = 0;
  zip_t* zip = zip_open(absolute.c_str(), ZIP_RDONLY, &code);
  if (!zip) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail("package unreadable: " + absolute.string() + ": " + why);
  }
  pkg->m_kind = Kind::Zip;
  pkg->m_zip = zip;
  pkg->m_index = std::make_unique<ZipIndex>();
  zip_int64_t n = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!raw) continue;
    std::string name(raw);
    // Has to be read from the raw name, because Normalize drops a trailing slash.
    bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    std::optional<std::string> norm = Normalize(name);
    if (!norm || norm->empty()) continue;  // an entry that would leave the package is unreachable
    if (folder) {
      pkg->m_index->folders.insert(*norm);
    } else {
      // emplace keeps the first entry when two normalize to the same name.
      pkg->m_index->files.emplace(*norm, static_cast<zip_uint64_t>(i));
    }
    // Archives may leave out folder entries, so parents are derived from the name: a/b/c.txt adds
    // a and a/b.
    for (size_t slash = norm->find('/'); slash != std::string::npos; slash = norm->find('/', slash + 1))
      pkg->m_index->folders.insert(norm->substr(0, slash));
  }
  return pkg;
}

Package::~Package() {
  if (m_zip) zip_discard(AsZip(m_zip));
}

// Accepts a path that does not exist, since weakly_canonical resolves only the leading part that
// does; the caller has to test for presence.
std::optional<fs::path> Package::ConfinedFolderPath(const std::string& normalized) const {
  fs::path p = normalized.empty() ? m_path : m_path / normalized;
  std::error_code ec;
  fs::path real = fs::weakly_canonical(p, ec);
  if (ec || !IsUnder(m_canonicalRoot, real)) return std::nullopt;  // a link that leads outside
  return real;
}

std::optional<fs::path> Package::ExistingConfinedPath(const std::string& normalized) const {
  std::string p = m_folder->root + normalized;
  char* real = ::realpath(p.c_str(), nullptr);
  if (!real) return std::nullopt;  // missing, or a dangling link
  std::string resolved(real);
  ::free(real);
  const std::string& root = m_folder->root;  // ends with '/'
  // The root's trailing slash keeps /data/pkg2 from matching /data/pkg/. The second test admits a
  // link that resolves to the root itself, which comes back without that slash.
  bool inside = resolved.compare(0, root.size(), root) == 0 || resolved == root.substr(0, root.size() - 1);
  if (!inside) return std::nullopt;  // a link that leads outside
  return fs::path(std::move(resolved));
}

// Tells whether the parent folder's listing holds the last part of the path: a/b.txt looks for
// b.txt in a, and b.txt looks in the root. Names must match byte for byte. A hit says nothing
// about the file type or where a link leads, so callers still resolve the path.
bool Package::FolderListed(std::string_view normalized, FolderStat* last) const {
  size_t slash = normalized.rfind('/');
  std::string_view folderView = slash == std::string_view::npos ? std::string_view() : normalized.substr(0, slash);
  std::string_view name = slash == std::string_view::npos ? normalized : normalized.substr(slash + 1);
  // Lexically under the root: `normalized` has no "..", and whatever links it passes through are
  // resolved by the caller's confinement check for the names that exist.
  std::string dirPath = m_folder->root;
  dirPath += folderView;
  FolderStat local;
  FolderStat& fst = last ? *last : local;
  if (!fst.looked || fst.folder != folderView) {
    fst.looked = true;
    fst.folder = folderView;
    fst.isFolder = ::stat(dirPath.c_str(), &fst.st) == 0 && S_ISDIR(fst.st.st_mode);
    fst.listed = false;
  }
  if (!fst.isFolder) return false;
  const struct stat& st = fst.st;
  const std::string& folder = fst.folder;
  // Held while the directory is read too, so another thread cannot see a half-filled listing.
  std::lock_guard<std::mutex> lock(m_folder->mutex);
  FolderIndex::Listing& listing = m_folder->listings[folder];
  if (!fst.listed && (!listing.settled || listing.dev != st.st_dev || listing.ino != st.st_ino ||
                      Nanoseconds(listing.changed) != Nanoseconds(st.st_ctim))) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.names.clear();
    // These come from the stat made before reading; a later one could hide a change that slipped
    // in between the read and the stat.
    listing.dev = st.st_dev;
    listing.ino = st.st_ino;
    listing.changed = st.st_ctim;
    listing.settled = false;
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return false;  // listed again next time
    while (const dirent* e = ::readdir(dir)) {
      std::string_view entry = e->d_name;
      if (entry != "." && entry != "..") listing.names.emplace(entry);
    }
    ::closedir(dir);
    fst.listed = true;
    // With the 50 ms limit, a folder changed 20 ms before the clock was read stays unsettled and
    // is read again, while one changed 80 ms before is kept. A change time ahead of the clock
    // gives a negative age and stays unsettled.
    listing.settled = Nanoseconds(now) - Nanoseconds(st.st_ctim) > FolderIndex::kSettleNs;
  }
  return listing.names.find(name) != listing.names.end();
}

bool Package::FolderFileExists(const std::string& normalized, FolderStat* last) const {
  if (!FolderListed(normalized, last)) return false;
  auto p = ExistingConfinedPath(normalized);
  std::error_code ec;
  return p && fs::is_regular_file(*p, ec);
}

bool Package::FileExists(std::string_view path) const {
  auto norm = Normalize(path);
  if (!norm || norm->empty()) return false;
  if (m_kind == Kind::Zip) return m_index->files.count(*norm) != 0;
  return FolderFileExists(*norm);
}

// Returns the first candidate, in the order given, that exists, in normalized form. Refused or
// empty paths are passed over and do not end the search.
std::optional<std::string> Package::FirstFile(std::span<const std::string> paths) const {
  FolderStat last;
  for (const std::string& path : paths) {
    auto norm = Normalize(path);
    if (!norm || norm->empty()) continue;
    if (m_kind == Kind::Zip ? m_index->files.count(*norm) != 0 : FolderFileExists(*norm, &last)) return norm;
  }
  return std::nullopt;
}

bool Package::DirectoryExists(std::string_view path) const {
  auto norm = Normalize(path);
  if (!norm) return false;
  if (norm->empty()) return true;
  if (m_kind == Kind::Zip) return m_index->folders.count(*norm) != 0;
  if (!FolderListed(*norm)) return false;
  auto p = ExistingConfinedPath(*norm);
  std::error_code ec;
  return p && fs::is_directory(*p, ec);
}

// nullopt means no such file; one that is found but damaged, too large or unreadable throws from
// the two readers below.
std::optional<std::string> Package::ReadFile(std::string_view path) const {
  auto norm = Normalize(path);
  if (!norm || norm->empty()) return std::nullopt;
  if (m_kind == Kind::Folder) {
    if (!FolderListed(*norm)) return std::nullopt;
    auto p = ExistingConfinedPath(*norm);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return std::nullopt;
    return ReadFolderFile(*norm, *p);
  }
  auto it = m_index->files.find(*norm);
  if (it == m_index->files.end()) return std::nullopt;
  return ReadZipEntry(*norm, it->second);
}

namespace {

std::string Mebibytes(uint64_t bytes) {
  if (bytes % (1ull << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string Package::ReadFolderFile(const std::string& name, const fs::path& file) const {
  const uint64_t cap = MaxEntryBytes();
  auto fail = [&](const std::string& why) {
    return PackageReadError("package file '" + name + "' in " + m_path.string() + ": " + why);
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) throw fail("cannot be opened");
  std::error_code ec;
  uint64_t size = fs::file_size(file, ec);
  if (ec) throw fail("cannot be read: " + ec.message());
  // Checked before the buffer is sized, so an oversized file allocates nothing.
  if (size > cap) throw fail("is larger than the package read limit of " + Mebibytes(cap));
  std::string data;
  data.resize(static_cast<size_t>(size));
  in.read(data.data(), static_cast<std::streamsize>(size));
  if (static_cast<uint64_t>(in.gcount()) != size || in.bad()) throw fail("cannot be read whole");
  return data;
}

std::string Package::ReadZipEntry(const std::string& name, uint64_t index) const {
  const uint64_t cap = MaxEntryBytes();
  const std::string where = "package entry '" + name + "' in " + m_path.string();
  // Held to the end of the function because reads share one zip_t, which libzip does not let
  // several threads use at once; entries of one package therefore inflate one at a time.
  std::lock_guard<std::mutex> lock(m_zipMutex);
  zip_t* zip = AsZip(m_zip);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > cap)
    throw PackageReadError(where + ": inflates to " + std::to_string(st.size) + " bytes, above the package read limit of " +
                           Mebibytes(cap));
  zip_file_t* file = zip_fopen_index(zip, index, 0);
  if (!file) throw PackageReadError("damaged " + where + ": " + zip_strerror(zip));
  std::string data;
  // The header's size is only a hint (already checked against the cap); the cap holds while inflating.
  if (st.valid & ZIP_STAT_SIZE) data.reserve(static_cast<size_t>(st.size));
  char buf[64 * 1024];
  while (true) {
    zip_int64_t n = zip_fread(file, buf, sizeof buf);
    if (n < 0) {
      // Copied before zip_fclose, since the text belongs to the file handle.
      std::string why = zip_file_strerror(file);
      zip_fclose(file);
      throw PackageReadError("damaged " + where + ": " + why);
    }
    if (n == 0) break;
    // Tested before appending: with a cap of 100, 90 bytes held and 20 more read throws, so data
    // does not grow past the cap.
    if (data.size() + static_cast<uint64_t>(n) > cap) {
      zip_fclose(file);
      throw PackageReadError(where + ": inflates to more than the package read limit of " + Mebibytes(cap));
    }
    data.append(buf, static_cast<size_t>(n));
  }
  zip_fclose(file);
  return data;
}

// Names come back relative to the folder and sorted. The folder case walks the disk directly and
// does not use the listing cache.
std::vector<std::string> Package::ListFiles(std::string_view folder, bool recursive) const {
  std::vector<std::string> out;
  auto norm = Normalize(folder);
  if (!norm) return out;
  std::string prefix = norm->empty() ? std::string() : *norm + "/";
  if (m_kind == Kind::Zip) {
    // Names sharing a prefix are adjacent in the sorted map, so the scan starts at the first and
    // stops at the first mismatch. With the prefix a/ it takes a/b and a/c/d and stops at ab.
    for (auto it = m_index->files.lower_bound(prefix); it != m_index->files.end(); ++it) {
      const std::string& name = it->first;
      if (name.compare(0, prefix.size(), prefix) != 0) break;
      std::string rest = name.substr(prefix.size());
      if (!recursive && rest.find('/') != std::string::npos) continue;
      out.push_back(std::move(rest));
    }
    return out;
  }
  auto root = ConfinedFolderPath(*norm);
  std::error_code ec;
  if (!root || !fs::is_directory(*root, ec)) return out;
  auto add = [&](const fs::directory_entry& e) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) return;
    fs::path real = fs::weakly_canonical(e.path(), ec2);
    if (ec2 || !IsUnder(m_canonicalRoot, real)) return;
    // The entry's own path is used, not the resolved one, so a link is listed under its own name.
    out.push_back(e.path().lexically_relative(*root).generic_string());
  };
  if (recursive) {
    // An error ends the walk, and what was found so far is returned. Links to folders are not
    // descended into, which is the iterator's default.
    for (auto it = fs::recursive_directory_iterator(*root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      add(*it);
  } else {
    for (auto it = fs::directory_iterator(*root, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) add(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// For a zip this is a URL-shaped prefix, not a path the file system can open; StreamingAssetPath
// turns names built on it back into package paths.
std::string Package::StreamingAssetsPath() const {
  if (m_kind == Kind::Zip) return "jar:file://" + m_path.string() + "!/assets";
  return (m_path / "assets").string();
}

std::optional<std::string> Package::StreamingAssetPath(std::string_view fullPath) const {
  std::string prefix = StreamingAssetsPath() + "/";
  if (fullPath.substr(0, prefix.size()) != prefix) return std::nullopt;
  auto norm = Normalize("assets/" + std::string(fullPath.substr(prefix.size())));
  // Dot-dot parts may have climbed out of assets: ../x normalizes to x and is refused, while
  // a/../b.txt becomes assets/b.txt. The bare folder is refused too.
  if (!norm || norm->rfind("assets/", 0) != 0) return std::nullopt;
  return norm;
}

}  // namespace Platform
