/*
 * Checks a share request, logs it and appends it to one process-wide list, which readers get by
 * reference.
 */
#include "platform/engine/ShareSheet.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

std::vector<ShareRequest>& Records() {
  static std::vector<ShareRequest> records;
  return records;
}

}  // namespace

void ShareSheet::Share(ShareRequest request) {
  std::error_code ec;
  // With an error_code, a failed lookup returns false, so a bad path ends in the runtime_error
  // below, not a filesystem_error.
  if (!std::filesystem::is_regular_file(request.file, ec))
    throw std::runtime_error("share: not a file: " + request.file);
  Log::Info("[ShareSheet] " + request.file + " subject: " + request.subject + " text: " + request.text);
  Records().push_back(std::move(request));
}

const std::vector<ShareRequest>& ShareSheet::Shared() { return Records(); }

}  // namespace Platform
