#include "host/StateOutput.h"

#include "host/HostError.h"
#include "host/HostUnit.h"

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
