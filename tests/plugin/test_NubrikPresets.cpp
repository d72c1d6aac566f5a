/*
 * Tests the plug-in's factory presets, its default-preset file and its saved state, each on a
 * fresh NubrikTestHost. The fixture deletes the default file under the isolated data home before
 * and after each test. An instance built in a test therefore loads only a file that the same test
 * wrote or made. Several tests build two instances in turn: one saves or writes the file, and a
 * later one must read it while it is being constructed. They then check both the parameters and
 * the mirror fields the DSP reads.
 */
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Path of the AU default preset; the tests assert that SaveDefaultPreset with mFormatFolder
// creates a file here, so both sides must agree on it.
std::filesystem::path DefaultFile()
{
  return std::filesystem::path(gIsolatedDataHome.Path()) / "Nubrik" / "AU" / "default.nvx";
}

class NubrikPresets : public ::testing::Test
{
protected:
  // Removing in both SetUp and TearDown stops a file left by another test from being loaded by the
  // next constructor; remove_all also clears the folder that one odd-file case puts at this path.
  void SetUp() override { std::filesystem::remove_all(DefaultFile()); }
  void TearDown() override { std::filesystem::remove_all(DefaultFile()); }
};
}  // namespace

TEST_F(NubrikPresets, FactoryListIsInitThenPresenceWhichChangesNineteenValues)
{
  NubrikTestHost host;
  Nubrik& plug = *host.plug;
  ASSERT_EQ(plug.NPresets(), 2);
  EXPECT_STREQ(plug.GetPresetName(0), "Init");
  EXPECT_STREQ(plug.GetPresetName(1), "Presence");

  ASSERT_TRUE(plug.RestorePreset(1, false));
  // Counts parameters that are off their defaults; a preset that gains or loses a setting changes
  // this count of 19.
  int changed = 0;
  for (int i = 0; i < plug.NParams(); ++i)
    if (plug.GetParam(i)->Value() != plug.GetParam(i)->GetDefault())
      ++changed;
  EXPECT_EQ(changed, 19);
  // BandParam takes a zero-based band index, so 1 is the second band and 4 the fifth.
  EXPECT_DOUBLE_EQ(plug.GetParam(BandParam(kFilter_Freq, 1))->Value(), 275.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(BandParam(kFilter_Ratio, 4))->Value(), 0.8);
}

TEST_F(NubrikPresets, FactoryDefaultHoldsEveryDefault)
{
  NubrikTestHost host;
  Nubrik& plug = *host.plug;
  // mInitialized and the name show that the factory-default preset already exists once
  // construction ends.
  EXPECT_TRUE(plug.mFactoryDefault.mInitialized);
  EXPECT_STREQ(plug.mFactoryDefault.mName, "Factory Default");
  // Copied into slot 0 and restored, it gives every parameter its default.
  plug.GetParam(kOutputGain)->Set(12.0);
  plug.GetParam(BandParam(kFilter_Gain, 2))->Set(-20.0);
  // Slot 0 is overwritten through its chunk, so the restore reads only the factory-default data;
  // the two Set calls above make any parameter the restore skips show up as a failure.
  IPreset* slot = plug.GetPreset(0);
  slot->mChunk.Clear();
  slot->mChunk.PutChunk(&plug.mFactoryDefault.mChunk);
  ASSERT_TRUE(plug.RestorePreset(0, false));
  for (int i = 0; i < plug.NParams(); ++i)
    EXPECT_EQ(plug.GetParam(i)->Value(), plug.GetParam(i)->GetDefault()) << i;
}

TEST_F(NubrikPresets, SavedDefaultIsLoadedByTheNextInstanceBeforeTheDSPStarts)
{
  {
    NubrikTestHost first;
    // Values away from every default, including a frequency with three decimals, oversampling mode
    // 1 and GUI scale index 4, so each can only come from the saved file.
    first.plug->GetParam(BandParam(kFilter_Freq, 0))->Set(12345.678);
    first.plug->GetParam(kos_mode)->Set(1);
    first.plug->GetParam(kMix)->Set(40.0);
    first.plug->GetParam(kGUIScale)->Set(4);
    first.plug->SetPresetName(0, "Bright");
    // The save happens inside this scope, so the first instance is destroyed before the second one
    // is built.
    ASSERT_TRUE(first.plug->SaveDefaultPreset(&first.plug->mFormatFolder));
  }
  ASSERT_TRUE(std::filesystem::exists(DefaultFile()));

  NubrikTestHost second;
  Nubrik& plug = *second.plug;
  EXPECT_STREQ(plug.GetPresetName(0), "Bright");
  EXPECT_DOUBLE_EQ(plug.GetParam(BandParam(kFilter_Freq, 0))->Value(), 12345.678);
  // The mirrors, and so the DSP, start from the loaded values.
  EXPECT_DOUBLE_EQ(plug.mBandFreq[0], 12345.678);
  // Oversampling mode 1 is a factor of 2 in the mirrors, and 3070 samples is the latency the
  // process tests expect for that mode.
  EXPECT_EQ(plug.mOversampling, 2);
  EXPECT_DOUBLE_EQ(plug.mMix, 40.0);
  EXPECT_EQ(plug.GetResamplerLatency(), 3070);
  // The editor will open at the saved scale (index 4: 150 %).
  double scale = 0.0;
  EXPECT_TRUE(plug.GetPendingGUIScale(&scale));
  EXPECT_DOUBLE_EQ(scale, 1.5);
}

class NubrikOddDefaultFile : public NubrikPresets, public ::testing::WithParamInterface<EOddFile>
{
};

TEST_P(NubrikOddDefaultFile, PlugInOpensOnItsDefaults)
{
  // Each case puts something other than a normal document at the default path: a folder, a pipe,
  // an endless device, or an oversized or deeply nested document.
  ASSERT_TRUE(MakeOddFile(DefaultFile().string(), GetParam()));
  std::unique_ptr<NubrikTestHost> host;
  // Construction runs inside ReturnsPromptly, so a constructor that hangs on the odd file fails
  // the test; host is set only when construction completes, hence the null check.
  EXPECT_TRUE(ReturnsPromptly([&] { host = std::make_unique<NubrikTestHost>(); }, DefaultFile().string()));
  ASSERT_NE(host, nullptr);
  Nubrik& plug = *host->plug;
  EXPECT_STREQ(plug.GetPresetName(0), "Init");
  for (int i = 0; i < plug.NParams(); ++i)
    EXPECT_EQ(plug.GetParam(i)->Value(), plug.GetParam(i)->GetDefault()) << i;
  // 50 is the first band's table frequency, so the mirror kept its default as well as the
  // parameter.
  EXPECT_DOUBLE_EQ(plug.mBandFreq[0], 50.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NubrikOddDefaultFile,
                         ::testing::Values(EOddFile::kFolder, EOddFile::kPipe, EOddFile::kEndlessDevice,
                                           EOddFile::kHugeDocument, EOddFile::kDeepDocument),
                         [](const auto& info) { return std::string(OddFileName(info.param)); });

TEST_F(NubrikPresets, StartUpPresetKeepsOneSoloAsALaterLoadOfTheSameFile)
{
  // A "default" file with the solos of bands 2 and 5 on, both bands active.
  std::string text;
  {
    NubrikTestHost writer;
    // Indexes 1 and 4 are bands 2 and 5; their opposite gains make the two solos sound different,
    // so the render comparison below would show which solo survived.
    for (int b : {1, 4})
    {
      writer.plug->GetParam(BandParam(kFilter_Active, b))->Set(1);
      writer.plug->GetParam(BandParam(kFilter_Gain, b))->Set(b == 1 ? 9.0 : -9.0);
      writer.plug->GetParam(BandParam(kFilter_Solo, b))->Set(1);
    }
    ASSERT_TRUE(writer.plug->SaveDefaultPreset(&writer.plug->mFormatFolder));
    text = ReadFile(DefaultFile().string());
  }

  // atStartUp is built while the file exists and loads it during construction; the file is then
  // removed, so later starts from defaults and gets the same text only through UnserializeState.
  NubrikTestHost atStartUp;
  std::filesystem::remove(DefaultFile());
  NubrikTestHost later;
  ByteChunk chunk;
  chunk.PutStr(text.c_str());
  ASSERT_GT(later.plug->UnserializeState(&chunk, 0), 0);
  // As Initialize does for both.
  for (NubrikTestHost* h : {&atStartUp, &later})
  {
    // OnParamReset runs with the plug-in's mutex held, as every direct call into the plug-in in
    // these tests does.
    WDL_MutexLock lock(&h->plug->GetMutex());
    h->plug->OnParamReset();
  }

  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(atStartUp.plug->GetParam(i)->Value(), later.plug->GetParam(i)->Value()) << i;
  int soloParams = 0, soloMirrors = 0;
  for (int b = 0; b < kNumBands; ++b)
  {
    // Both routes must leave the same solo mirror on each band, not only the same parameters.
    EXPECT_EQ(atStartUp.plug->mBandSolo[b], later.plug->mBandSolo[b]) << b;
    soloParams += later.plug->GetParam(BandParam(kFilter_Solo, b))->Int();
    soloMirrors += later.plug->mBandSolo[b];
  }
  // One solo at a time, also when the controls still show the values from
  // before the load.
  EXPECT_EQ(soloParams, 1);
  EXPECT_EQ(soloMirrors, 1);

  // Fixed seeds give the same noise to both hosts, so equal output means both run the same soloed
  // band.
  const auto L = Noise(4096, 0.5, 31), R = Noise(4096, 0.5, 32);
  std::vector<double> startL, startR, laterL, laterR;
  atStartUp.Render(L, R, startL, startR, 512);
  later.Render(L, R, laterL, laterR, 512);
  EXPECT_EQ(startL, laterL);
  EXPECT_EQ(startR, laterR);
}

// A state with band 2 soloed and band 4's solo at an off value that is not
// 0 saves the same document whichever solo was on before it was restored,
// and that document restores to itself after the solos changed again (as a
// preset restored before a state does).
TEST(NubrikStateRoundTrip, RestoredStateSavesTheSameWhicheverSoloWasOnBefore)
{
  // Copies the serialized bytes into a string, so whole documents can be compared byte for byte.
  const auto save = [](Nubrik& plug) {
    ByteChunk chunk;
    EXPECT_TRUE(plug.SerializeState(&chunk));
    return std::string(reinterpret_cast<const char*>(chunk.GetBytes()), size_t(chunk.Size()));
  };
  const auto restore = [](Nubrik& plug, const std::string& state) {
    ByteChunk chunk;
    chunk.PutBytes(state.data(), int(state.size()));
    ASSERT_GT(plug.UnserializeState(&chunk, 0), 0);
  };
  std::string document;
  {
    NubrikTestHost writer;
    writer.plug->GetParam(BandParam(kFilter_Solo, 1))->Set(1.0);
    writer.plug->GetParam(BandParam(kFilter_Solo, 3))->Set(0.000001);
    document = save(*writer.plug);
  }

  std::string first;
  // -1 restores into an instance with no solo on; 1 and 3 first turn on the band the document
  // keeps soloed, or the band it keeps off.
  for (const int soloedBefore : {-1, 1, 3})
  {
    SCOPED_TRACE(soloedBefore);
    NubrikTestHost h;
    if (soloedBefore >= 0)
      h.SetBand(soloedBefore, kFilter_Solo, 1.0);
    restore(*h.plug, document);
    const std::string saved = save(*h.plug);
    EXPECT_EQ(h.plug->mBandSolo[1], 1);
    EXPECT_EQ(h.plug->mBandSolo[3], 0);
    // The first pass's document becomes the reference that the later passes must match exactly.
    if (first.empty())
      first = saved;
    EXPECT_EQ(saved, first);

    // Turning band 2's solo off before the second restore gives that restore a different state to
    // overwrite.
    h.SetBand(1, kFilter_Solo, 0.0);
    restore(*h.plug, saved);
    EXPECT_EQ(save(*h.plug), saved);
  }
}
