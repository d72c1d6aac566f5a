/*
 * Runs a plug-in's editor without a screen. It checks the options and output paths, then loads and
 * prepares the unit. It advances the editor tick by tick, rendering each tick's audio through the
 * unit before the view runs, and replays the mouse script. It then checks the alerts and writes
 * the picture, control map and state into temporary files that are committed together.
 */
#include "host/EditorCommand.h"

#include "host/EditorAlerts.h"
#include "host/EditorView.h"
#include "hosting/HostError.h"
#include "hosting/HostUnit.h"
#include "host/InputFiles.h"
#include "host/Json.h"
#include "host/MouseScript.h"
#include "host/PathIdentity.h"
#include "host/StateOutput.h"
#include "host/TempFile.h"
#include "host/UnitSettings.h"
#include "platform/cocoa/NSBundle.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "platform/imaging/LICE_PNG.h"
#include "plugin/entry/NubrikEditorProbe.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kDefaultRate = 48000;
constexpr int kBlock = 512;
// A tick is one frame of the editor's 60 Hz timer.
constexpr double kTickSeconds = 1.0 / 60.0;

// Renders the audio of each tick: the input files (silence without them, and
// after their end) through the unit, in blocks.
class AudioFeed
{
public:
  AudioFeed(HostUnit& unit, const InputFiles& files, int rate) : mUnit(unit), mFiles(files), mRate(rate) {}

  void RenderTick()
  {
    ++mTicks;
    // The due count is rounded from the total number of ticks, so rounding does not build up: at
    // 22050 Hz, tick 1 owes 368 frames and tick 2 the next 367.
    const long long due = std::llround(double(mTicks) * mRate * kTickSeconds);
    while (mRendered < due)
    {
      // At most one block at a time: 800 due frames render as 512 and then 288.
      const int n = int(std::min<long long>(kBlock, due - mRendered));
      mFiles.ReadBlock(&mBlocks, n);
      mUnit.Render(UInt32(n), mBlocks.In(), mFiles.SidechainOf(mBlocks), mBlocks.Out());
      mRendered += n;
    }
  }

private:
  HostUnit& mUnit;
  const InputFiles& mFiles;
  int mRate;
  StereoBlocks mBlocks{kBlock};
  long long mTicks = 0;
  long long mRendered = 0;
};

// The editor's controls, as the component reports them (NubrikEditorProbe.h).
std::string ControlsJson(const HostUnit& unit)
{
  std::shared_ptr<NSBundle> bundle = NSBundle::bundleWithIdentifier(NSString(unit.BundleIdentifier()));
  // RTLD_NOLOAD only finds an image that is already loaded; the handle serves just the symbol
  // lookup.
  void* handle = bundle ? ::dlopen(bundle->executablePath().UTF8String(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
  auto probe =
      handle ? reinterpret_cast<NubrikEditorControlsProc>(::dlsym(handle, kNubrikEditorControlsSymbol)) : nullptr;
  if (handle)
    ::dlclose(handle);
  if (!probe)
    throw HostError("the component does not report its editor's controls", 1);

  Json j;
  int width = 0;
  int height = 0;
  const auto visit = [](void* context, const NubrikControlRecord* c) {
    Json& json = *static_cast<Json*>(context);
    json.BeginObject();
    json.Key("index").Int(c->index);
    json.Key("class").String(c->className);
    json.Key("rect").BeginArray().Int(c->L).Int(c->T).Int(c->R).Int(c->B).EndArray();
    json.Key("param").Int(c->param);
    json.Key("hidden").Bool(c->hidden != 0);
    json.Key("grayed").Bool(c->grayed != 0);
    json.Key("tooltip").String(c->tooltip ? c->tooltip : "");
    json.EndObject();
  };
  // The size first: the visit fills the array.
  if (!probe(unit.Unit(), &width, &height, nullptr, nullptr))
    throw HostError("the plug-in has no editor", 1);
  j.BeginObject();
  j.Key("width").Int(width);
  j.Key("height").Int(height);
  j.Key("controls").BeginArray();
  // The second call visits each control into the open array.
  probe(unit.Unit(), nullptr, nullptr, visit, &j);
  j.EndArray();
  j.EndObject();
  return j.Text() + "\n";
}

// The frame as an opaque picture.
void WritePicture(const NubrikFrame& frame, const TempFile& file, const std::string& finalPath)
{
  if (frame.width <= 0 || frame.height <= 0)
    throw HostError("the editor presented nothing", 1);
  LICE_MemBitmap bitmap(frame.width, frame.height);
  for (int y = 0; y < frame.height; ++y)
  {
    LICE_pixel* row = bitmap.getBits() + size_t(y) * size_t(bitmap.getRowSpan());
    for (int x = 0; x < frame.width; ++x)
    {
      const std::uint8_t* p = frame.Pixel(x, y);
      // The frame's first three bytes per pixel are taken as red, green and blue, with full alpha.
      row[x] = LICE_RGBA(p[0], p[1], p[2], 255);
    }
  }
  if (!LICE_WritePNG(file.Path().c_str(), &bitmap, false))
    throw HostError("cannot write " + finalPath, 1);
}
}  // namespace

int RunEditor(const EditorOptions& o, const std::string& componentFolder)
{
  // Everything the user gave is checked before any output exists.
  const InputFiles files(o.mInput, o.mSidechain);
  // A leading '@' makes the rest of the mouse option a file name, listed with the other inputs
  // below.
  const std::string scriptFile = o.mMouse.rfind('@', 0) == 0 ? o.mMouse.substr(1) : std::string();
  CheckWritesApart({{o.mInput, "the input"}, {o.mSidechain, "the side-chain"}, {o.mState, "the state"},
                    {o.mPresetFile, "the preset file"}, {scriptFile, "the mouse script"}},
                   {{o.mOutput, "the picture"}, {o.mControls, "the control map"}, {o.mSaveState, StateOutput::kWhat}});
  UnitSettings settings(o);
  const MouseScript script = MouseScript::Parse(o.mMouse);

  HostUnit unit(componentFolder);
  // Settings are resolved against the loaded unit before any output file exists, and applied only
  // after Prepare.
  settings.Resolve(unit);
  // Every output exists, as a temporary file, before the editor runs.
  TempFile picture(o.mOutput);
  std::unique_ptr<TempFile> controls;
  if (!o.mControls.empty())
    controls = std::make_unique<TempFile>(o.mControls);
  StateOutput state(o.mSaveState);
  const int rate = files.SampleRate(kDefaultRate);
  unit.Prepare(Float64(rate), files.Sidechain() != nullptr, UInt32(kBlock));
  settings.Apply(unit);

  EditorView view(unit);
  AudioFeed feed(unit, files, rate);
  const auto tick = [&] {
    feed.RenderTick();
    view.Run(kTickSeconds);
  };
  // The plain ticks run before the mouse script, which is handed the same tick.
  for (int t = 0; t < o.mTicks; ++t)
    tick();
  script.Replay(view, tick);
  // Alerts are checked before anything is written, so a run the editor failed reaches no commit.
  CheckEditorAlerts();

  WritePicture(view.Capture(), picture, o.mOutput);
  if (controls)
    controls->WriteAll(ControlsJson(unit));
  state.Write(unit);
  // controls.get() is null when no control map was asked for.
  TempFile::CommitAll({&picture, controls.get(), state.File()});
  return 0;
}
