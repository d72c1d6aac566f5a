// XML preset files, preset dumps and program files.
#include "framework/IPlugBase.h"

#include "framework/Log.h"
#include "framework/PresetXMLTree.h"
#include "framework/TextUtils.h"
#include "framework/XmlText.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string JoinPath(const WDL_String& folder, const WDL_String& fileName,
                     const WDL_String& extension)
{
  // The parts are joined as given, with no separator added. For example, "a/", "p" and ".xml" give
  // "a/p.xml".
  return std::string(folder.Get()) + fileName.Get() + extension.Get();
}

// A linear search by the host-facing name. With duplicate names the first wins, and an unknown
// name gives -1.
int FindParam(const IPlugBase* plug, const std::string& name)
{
  for (int i = 0; i < plug->NParams(); ++i)
    if (name == plug->GetParam(i)->GetNameForHost())
      return i;
  return -1;
}
}

bool IPlugBase::SavePresetXMLFile(const WDL_String& vendor, const WDL_String& product,
                                  const WDL_String& version, const WDL_String& folder,
                                  const WDL_String& fileName, const WDL_String& extension,
                                  WDL_String* presetName, bool onlySubset, bool withData,
                                  const WDL_String& data, std::string* error)
{
  Trace("SavePresetXMLFile", __LINE__, "%s%s", fileName.Get(), extension.Get());
  PresetXMLTree tree;
  tree.mVendor = vendor.Get();
  tree.mProduct = product.Get();
  tree.mVersion = version.Get();
  tree.mHasData = withData;
  if (withData)
    tree.mData = data.Get();
  {
    // Only the copy holds the lock; the disk may be slow.
    WDL_MutexLock lock(&mMutex);
    // A null or empty presetName takes the current preset's name, and a non-null presetName
    // receives that name.
    WDL_String name(presetName ? presetName->Get() : "");
    if (!name.GetLength())
    {
      name.Set(GetPresetName(mCurrentPresetIdx));
      if (presetName)
        presetName->Set(name.Get());
    }
    tree.mPresetName = name.Get();
    for (int i = 0; i < NParams(); ++i)
    {
      const IParam* param = GetParam(i);
      // With onlySubset, only parameters in the preset subset are written.
      if (!onlySubset || param->GetInPresetSubset())
        tree.mParams.push_back({param->GetNameForHost(), param->Value()});
    }
  }
  // The file is written after the lock is released, from the copied values.
  return tree.Save(JoinPath(folder, fileName, extension), error);
}

bool IPlugBase::CheckPresetXMLFile(const WDL_String&, const WDL_String&, const WDL_String&,
                                   const WDL_String& folder, const WDL_String& fileName,
                                   const WDL_String& extension)
{
  TiXmlDocument doc;
  // Only checks that the file loads as XML. Vendor, product and version are not read.
  return LoadXmlFile(&doc, JoinPath(folder, fileName, extension));
}

bool IPlugBase::LoadPresetXMLFile(const WDL_String& vendor, const WDL_String& product,
                                  const WDL_String&, const WDL_String& folder,
                                  const WDL_String& fileName, const WDL_String& extension,
                                  WDL_String* presetName, bool onlySubset, bool withData,
                                  WDL_String* data)
{
  Trace("LoadPresetXMLFile", __LINE__, "%s%s", fileName.Get(), extension.Get());
  // Read and checked whole, without the lock, before any value changes; the
  // caller makes the plug-in take the values, so no handler here.
  PresetXMLTree tree;
  // tree.Load is given the vendor and product. Any result but kOk returns false with no parameter
  // changed.
  if (tree.Load(JoinPath(folder, fileName, extension), vendor.Get(), product.Get()) !=
      PresetXMLTree::kOk)
    return false;
  ApplyPresetXMLTree(tree, presetName, onlySubset, withData, data);
  return true;
}

void IPlugBase::ApplyPresetXMLTree(const PresetXMLTree& tree, WDL_String* presetName, bool onlySubset,
                                   bool withData, WDL_String* data)
{
  WDL_MutexLock lock(&mMutex);
  // Data is copied only when it is asked for, present in the file and has somewhere to go.
  if (withData && tree.mHasData && data)
    data->Set(tree.mData.c_str());
  if (presetName)
    presetName->Set(tree.mPresetName.c_str());
  // Names that match no parameter are skipped, and parameters absent from the file keep their
  // current values.
  for (const PresetXMLTree::Param& p : tree.mParams)
  {
    const int idx = FindParam(this, p.mName);
    if (idx >= 0 && (!onlySubset || GetParam(idx)->GetInPresetSubset()))
      GetParam(idx)->Set(p.mValue);
  }
}

bool IPlugBase::LoadPresetXMLFileIntoPreset(const WDL_String& vendor, const WDL_String& product,
                                            const WDL_String&, IPreset* preset,
                                            const WDL_String& folder, const WDL_String& fileName,
                                            const WDL_String& extension, bool onlySubset)
{
  if (!preset)
    return false;
  PresetXMLTree tree;
  if (tree.Load(JoinPath(folder, fileName, extension), vendor.Get(), product.Get()) !=
      PresetXMLTree::kOk)
    return false;

  // Unlike ApplyPresetXMLTree, parameters absent from the file take their defaults here.
  std::vector<double> values(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i)
    values[static_cast<size_t>(i)] = GetParam(i)->GetDefault();
  for (const PresetXMLTree::Param& p : tree.mParams)
  {
    const int idx = FindParam(this, p.mName);
    if (idx >= 0 && (!onlySubset || GetParam(idx)->GetInPresetSubset()))
      values[static_cast<size_t>(idx)] = p.mValue;  // not limited: the slot keeps the file's value
  }

  // The chunk is refilled either as an XML document or as one double per parameter in index order,
  // as mXMLState selects.
  preset->mChunk.Clear();
  preset->mInitialized = true;
  CopyTextBounded(preset->mName, tree.mPresetName.c_str());
  if (mXMLState)
    SerializePresetParam2XMLString(values.data(), &preset->mChunk, preset->mName);
  else
    for (double v : values)
      preset->mChunk.Put(v);
  return true;
}
