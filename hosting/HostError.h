#pragma once

#include "hosting/Utf8Sequence.h"

#include <stdexcept>
#include <string>

// A failure reported to the user as one line. Exit status 2 is for input the
// user can correct (files, names, values, refused states); 1 for the rest.
// The message is kept escaped (PrintableText): it may quote the user's bytes,
// a NUL among them, which what() could not carry.
class HostError : public std::runtime_error
{
public:
  explicit HostError(const std::string& message, int exitCode = 2)
    : std::runtime_error(PrintableText(message)), mExitCode(exitCode)
  {
  }

  int ExitCode() const { return mExitCode; }

private:
  int mExitCode;
};
