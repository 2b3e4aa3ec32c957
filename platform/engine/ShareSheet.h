#pragma once
// The system share sheet: hands a file to the user's choice of app. Headless there is no user to
// choose, so a share is checked (the file must exist and be a regular file, as the phone's file
// provider requires), logged as "[ShareSheet] <file> subject: <subject> text: <text>" and recorded
// for tests and the desktop shell to read. Main thread only.
#include <string>
#include <vector>

namespace Platform {

struct ShareRequest {
  std::string file;
  std::string subject;
  std::string text;
  std::string mimeType;  // empty: let the receiving app decide
  bool operator==(const ShareRequest&) const = default;
};

class ShareSheet {
 public:
  // Throws std::runtime_error when the file is missing or not a regular file.
  static void Share(ShareRequest request);
  // Every share of the process, oldest first.
  static const std::vector<ShareRequest>& Shared();
};

}  // namespace Platform
