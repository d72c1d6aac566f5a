#pragma once

#include "host/TempFile.h"

#include <memory>
#include <string>

class HostUnit;

// `--save-state F.xml` of every command that has it: the plug-in's state
// document after the run, written beside F.xml under the rules of TempFile
// and committed with the command's other outputs, so that a failed run
// leaves none of them.
class StateOutput
{
public:
  // How CheckWritesApart names the file.
  static constexpr const char* kWhat = "the state file";

  // Makes the temporary file when path is given; throws HostError.
  explicit StateOutput(const std::string& path);

  // The unit's state into the temporary file; nothing without a path.
  // Throws HostError.
  void Write(const HostUnit& unit);
  // For TempFile::CommitAll; null without a path.
  TempFile* File() const { return mFile.get(); }

private:
  std::unique_ptr<TempFile> mFile;
};
