#include "plugin/IPlugPathes.h"

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"
#include "gui/mac/IGraphicsMac.h"

namespace
{
bool EndsInSlash(const WDL_String& s)
{
  const int n = s.GetLength();
  return n > 0 && s.Get()[n - 1] == '/';
}
}  // namespace

void IPlugPathes::InitPathes()
{
  mBundleFolder.Set("");
  mProductFolder.Set("");
  mFormatFolder.Set("");

  // The folder that holds the bundle, with its "/", as the editor finds it.
  if (IGraphics* gui = mPlug ? mPlug->GetGUI() : nullptr)
    gui->PluginPath(&mBundleFolder);

  WDL_String product;
  GetAppSupportPath(&product);
  if (!product.GetLength())
    return;
  if (!EndsInSlash(product))
    product.Append("/");
  product.Append(kProductName);
  // A folder that cannot be made is simply absent: a save there fails and
  // says why.
  CreateDirectoryIfMissing(&product);
  product.Append("/");
  mProductFolder = product;

  WDL_String format(product);
  format.Append(kFormatName);
  CreateDirectoryIfMissing(&format);
  format.Append("/");
  mFormatFolder = format;
}
