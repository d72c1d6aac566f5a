/*
 * Reads and writes a parameter for the editor's menus, holding the plug-in's mutex for the whole
 * access.
 */
#include "editor/MenuParams.h"

#include "framework/IParam.h"
#include "framework/IPlugBase.h"

int MenuParamIndex(IPlugBase* plug, int paramIdx)
{
  if (!plug)
    return 0;
  WDL_MutexLock lock(&plug->GetMutex());
  const IParam* param = plug->GetParam(paramIdx);
  return param ? param->Int() : 0;
}

void SetMenuParam(IPlugBase* plug, int paramIdx, double value, bool normalized)
{
  if (!plug)
    return;
  WDL_MutexLock lock(&plug->GetMutex());
  IParam* param = plug->GetParam(paramIdx);
  if (!param)
    return;
  if (normalized)
    param->SetNormalized(value);
  else
    param->Set(value);
  // The handler runs while the lock is still held, so it sees the value just written.
  plug->OnParamChange(paramIdx);
}
