/*
 * Saves the unit's state into the temporary file only when a path was given; an empty state
 * document is an error.
 */
#include "host/StateOutput.h"

#include "hosting/HostError.h"
#include "hosting/HostUnit.h"

StateOutput::StateOutput(const std::string& path)
{
  if (!path.empty())
    mFile = std::make_unique<TempFile>(path);
}

void StateOutput::Write(const HostUnit& unit)
{
  if (!mFile)
    return;
  const std::string doc = unit.SaveState();
  if (doc.empty())
    throw HostError("the plug-in gives no state to save", 1);
  mFile->WriteAll(doc);
}
