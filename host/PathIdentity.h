#pragma once

#include <string>
#include <vector>

// The path a write to `path` lands on: symbolic links in its last component
// are followed, so that a file written there replaces the link's target, not
// the link. Throws HostError for a path that names a folder ("dir/") or a
// chain of links that does not end.
std::string ResolveWritePath(const std::string& path);

// Whether two paths name one file: the same file when both exist (links
// followed, hard links included), else the same resolved path.
bool SameFile(const std::string& a, const std::string& b);

// A path a command is given, with what it is to the user ("the input").
struct NamedPath
{
  const std::string& mPath;
  const char* mWhat;
};

// Writing an output over a file the command reads, or over another of its
// outputs, would destroy what the run needs or keeps: throws HostError when
// a write names the same file as a read or an earlier write. Empty paths are
// left out.
void CheckWritesApart(const std::vector<NamedPath>& reads, const std::vector<NamedPath>& writes);
