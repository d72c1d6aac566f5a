#pragma once

#include <string>
#include <vector>

// Command-line options of the sub-commands; parsing errors throw HostError.

// "--set NAME=VALUE".
struct ParamSetting
{
  std::string mName;
  std::string mValue;
};

// What sets the unit up, in the order it applies.
struct SettingOptions
{
  std::string mState;
  std::string mPreset;
  std::string mPresetFile;
  std::vector<ParamSetting> mSettings;
};

struct InfoOptions : SettingOptions
{
  static constexpr int kDefaultRate = 48000;

  std::string mComponent;
  int mRate = kDefaultRate;
  bool mJson = false;
  bool mHelp = false;
};

// What every command that renders through the unit takes.
struct UnitOptions : SettingOptions
{
  std::string mComponent;
  std::string mInput;
  std::string mOutput;
  std::string mSidechain;
  bool mHelp = false;
};

struct ProcessOptions : UnitOptions
{
  std::string mSaveState;
  int mBlock = 512;
  bool mCompensate = true;
  bool mStats = false;
  bool mQuiet = false;
};

struct EditorOptions : UnitOptions
{
  static constexpr int kDefaultTicks = 180;  // three seconds of the 60 Hz frame timer

  int mTicks = kDefaultTicks;
  std::string mMouse;  // the script's text, or "@FILE"
  std::string mControls;
  std::string mSaveState;
};

class Options
{
public:
  static InfoOptions ParseInfo(const std::vector<std::string>& args);
  static ProcessOptions ParseProcess(const std::vector<std::string>& args);
  static EditorOptions ParseEditor(const std::vector<std::string>& args);

  static const char* MainUsage();
  static const char* InfoUsage();
  static const char* ProcessUsage();
  static const char* EditorUsage();
  // "nubrik-host BUILD": the host's own part of --version.
  static std::string HostVersion();

  static constexpr int kMaxBlock = 16384;
  static constexpr int kMaxTicks = 60 * 60 * 10;  // ten minutes of frames
};
