#include "host/PathIdentity.h"

#include "host/HostError.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ResolveWritePath(const std::string& path)
{
  if (path.empty() || path.back() == '/')
    throw HostError("cannot write " + path + ": not a file name");
  fs::path p(path);
  std::error_code ec;
  for (int hops = 0; fs::is_symlink(fs::symlink_status(p, ec)); ++hops)
  {
    if (hops == 40)
      throw HostError("cannot write " + path + ": too many levels of symbolic links");
    const fs::path target = fs::read_symlink(p, ec);
    if (ec)
      throw HostError("cannot write " + path + ": " + ec.message());
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p.string();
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
  if (aExists != bExists)
    return false;
  const fs::path ra = fs::weakly_canonical(fs::absolute(ResolveWritePath(a), ec), ec);
  const fs::path rb = fs::weakly_canonical(fs::absolute(ResolveWritePath(b), ec), ec);
  return ra == rb;
}
