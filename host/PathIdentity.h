#pragma once

#include <string>

// The path a write to `path` lands on: symbolic links in its last component
// are followed, so that a file written there replaces the link's target, not
// the link. Throws HostError for a path that names a folder ("dir/") or a
// chain of links that does not end.
std::string ResolveWritePath(const std::string& path);

// Whether two paths name one file: the same file when both exist (links
// followed, hard links included), else the same resolved path.
bool SameFile(const std::string& a, const std::string& b);
