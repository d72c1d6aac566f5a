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

// "--set NAME=VALUE".
struct ParamSetting
{
  std::string mName;
  std::string mValue;
};

// What every command that renders through the unit takes.
struct UnitOptions
{
  std::string mComponent;
  std::string mInput;
  std::string mOutput;
  std::string mSidechain;
  std::vector<ParamSetting> mSettings;
  std::string mPreset;
  std::string mState;
  bool mHelp = false;
};

struct ProcessOptions : UnitOptions
{
  std::string mPresetFile;
  std::string mSaveState;
  int mBlock = 512;
  bool mCompensate = true;
  bool mStats = false;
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

  static constexpr int kMaxBlock = 16384;
  static constexpr int kMaxTicks = 60 * 60 * 10;  // ten minutes of frames
};
