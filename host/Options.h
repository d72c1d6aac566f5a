#pragma once

#include <string>
#include <vector>

// Command-line options of the sub-commands; parsing errors throw HostError.
struct InfoOptions
{
  std::string mComponent;
  bool mJson = false;
  bool mHelp = false;
};

struct ProcessOptions
{
  struct Setting
  {
    std::string mName;
    std::string mValue;
  };

  std::string mComponent;
  std::string mInput;
  std::string mOutput;
  std::string mSidechain;
  std::vector<Setting> mSettings;
  std::string mPreset;
  std::string mPresetFile;
  std::string mState;
  std::string mSaveState;
  int mBlock = 512;
  bool mCompensate = true;
  bool mStats = false;
  bool mHelp = false;
};

class Options
{
public:
  static InfoOptions ParseInfo(const std::vector<std::string>& args);
  static ProcessOptions ParseProcess(const std::vector<std::string>& args);

  static const char* MainUsage();
  static const char* InfoUsage();
  static const char* ProcessUsage();

  static constexpr int kMaxBlock = 16384;
};
