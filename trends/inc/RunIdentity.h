// A run's identity for the summary cache: its path, size, modification time
// and the UUID ROOT wrote into the file's header. A local file's are read
// with one stat and the header's first bytes, never its keys; a remote
// file's by opening it (ROOT reads the header and the top keys).
#ifndef DRAWLIST_RUNIDENTITY_H
#define DRAWLIST_RUNIDENTITY_H

#include <string>

namespace TrendLib {

struct TRunIdentity {
   std::string path;
   long long size = -1;  ///< -1: the file cannot be found
   long long mtime = 0;  ///< seconds; 0 where the storage does not say
   std::string uuid;     ///< empty for no ROOT file

   /// One text of all four: a cached summary is used only for the same key.
   std::string Key() const;
};

TRunIdentity ReadRunIdentity(const std::string &location);

/// The UUID in a ROOT file header's bytes (from the start of the file); empty
/// when they are no ROOT file's header.
std::string UuidOfHeader(const char *bytes, size_t size);

} // namespace TrendLib

#endif
