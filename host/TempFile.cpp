#include "host/TempFile.h"

#include "host/HostError.h"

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

void TempFile::Commit()
{
  std::string why;
  if (!mFile.Commit(&why))
    Throw(why);
}

void TempFile::CommitAll(const std::vector<TempFile*>& files)
{
  for (TempFile* f : files)
    if (f)
      f->Close();
  for (size_t i = 0; i < files.size(); ++i)
  {
    if (!files[i])
      continue;
    try
    {
      files[i]->Commit();
    }
    catch (const HostError&)
    {
      for (size_t k = 0; k < i; ++k)
        if (files[k])
          files[k]->Withdraw();
      throw;
    }
  }
}
