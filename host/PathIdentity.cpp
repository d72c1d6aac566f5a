/*
 * Decides whether two paths name one file, and refuses writes that would land on a read or on an
 * earlier write. SameFile leans on ResolveWritePath when neither path exists yet.
 */
#include "host/PathIdentity.h"

#include "hosting/HostError.h"
#include "platform/audiounit/NubrikTempFile.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ResolveWritePath(const std::string& path)
{
  std::string target, why;
  if (!NubrikResolveWriteTarget(path, &target, &why))
    throw HostError("cannot write " + why);
  return target;
}

void CheckWritesApart(const std::vector<NamedPath>& reads, const std::vector<NamedPath>& writes)
{
  for (size_t w = 0; w < writes.size(); ++w)
  {
    const NamedPath& write = writes[w];
    if (write.mPath.empty())
      continue;
    for (const NamedPath& read : reads)
      if (!read.mPath.empty() && SameFile(write.mPath, read.mPath))
        throw HostError(write.mPath + ": " + write.mWhat + " would overwrite " + read.mWhat);
    // Only earlier writes are compared, so each pair is checked once and the error names the later
    // write.
    for (size_t e = 0; e < w; ++e)
      if (!writes[e].mPath.empty() && SameFile(write.mPath, writes[e].mPath))
        throw HostError(write.mPath + ": " + write.mWhat + " would overwrite " + writes[e].mWhat);
  }
}

bool SameFile(const std::string& a, const std::string& b)
{
  std::error_code ec;
  const bool aExists = fs::exists(a, ec);
  const bool bExists = fs::exists(b, ec);
  if (aExists && bExists)
    return fs::equivalent(a, b, ec) && !ec;
  // One existing path and one missing path cannot be the same file. When neither exists, the
  // resolved absolute paths are compared.
  if (aExists != bExists)
    return false;
  const fs::path ra = fs::weakly_canonical(fs::absolute(ResolveWritePath(a), ec), ec);
  const fs::path rb = fs::weakly_canonical(fs::absolute(ResolveWritePath(b), ec), ec);
  return ra == rb;
}
