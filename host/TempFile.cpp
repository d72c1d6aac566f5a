/*
 * Wraps NubrikTempFile so that every failure throws HostError naming the path the user gave.
 * CommitAll closes all the files, then commits each in turn.
 */
#include "host/TempFile.h"

#include "hosting/HostError.h"

TempFile::TempFile(const std::string& finalPath) : mGivenPath(finalPath)
{
  std::string why;
  if (!mFile.Open(finalPath, &why))
    Throw(why);
}

void TempFile::Throw(const std::string& why) const
{
  // The reason names the path written (a link's target); the user gave mGivenPath.
  const std::string& target = mFile.FinalPath();
  std::string reason = why;
  // A reason that starts with the resolved target or the given path loses that prefix, because the
  // message names the given path once.
  if (!target.empty() && reason.rfind(target + ": ", 0) == 0)
    reason.erase(0, target.size() + 2);
  else if (reason.rfind(mGivenPath + ": ", 0) == 0)
    reason.erase(0, mGivenPath.size() + 2);
  throw HostError("cannot write " + mGivenPath + ": " + reason);
}

void TempFile::WriteAll(const std::string& text)
{
  std::string why;
  if (!mFile.Write(text.data(), text.size(), &why))
    Throw(why);
}

void TempFile::Close()
{
  std::string why;
  if (!mFile.Close(&why))
    Throw(why);
}

void TempFile::CommitAll(const std::vector<TempFile*>& files)
{
  // Every file is closed before any is committed, so a failed close throws with nothing renamed.
  for (TempFile* f : files)
    if (f)
      f->Close();
  std::vector<NubrikTempFile*> committed;
  for (TempFile* f : files)
  {
    if (!f)
      continue;
    std::string why;
    if (!f->mFile.CommitRevocably(&why))
    {
      for (NubrikTempFile* c : committed)
        c->Withdraw();
      f->Throw(why);
    }
    committed.push_back(&f->mFile);
  }
  NubrikTempFile::Confirm(committed);
}
