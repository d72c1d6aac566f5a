/*
 * Maps the name a host application reports to an EHost, and maps an EHost back to a fixed display
 * name. IdentifyHost lower-cases the name into a fixed buffer and scans an ordered table of
 * substrings. It stops at the first entry whose text occurs anywhere in the name, so the order of
 * entries settles overlaps. The display name comes from a separate switch; any value without a
 * case there, such as kHostUninit, reads "Unknown".
 */
#include "framework/Hosts.h"

#include "framework/TextUtils.h"

#include <cctype>
#include <cstring>

namespace
{
// One row of the search table: a lower-case substring and the host it identifies.
struct HostEntry
{
  const char* search;
  EHost host;
};

// Order matters: the first hit wins ("liveprofessor" before "live", "gold"
// before "gwvst").
const HostEntry kHostTable[] = {
  {"cubase", kHostCubase},
  {"reaper", kHostReaper},
  {"nuendo", kHostNuendo},
  {"cakewalk", kHostSonar},
  {"samplitude", kHostSamplitude},
  {"fruity", kHostFL},
  {"liveprofessor", kHostLiveProfessor},
  {"live", kHostAbletonLive},
  {"melodyne", kHostMelodyneStudio},
  {"vstmanlib", kHostVSTScanner},
  {"aulab", kHostAULab},
  {"garageband", kHostGarageBand},
  {"forte", kHostForte},
  {"chainer", kHostChainer},
  {"audition", kHostAudition},
  {"gold", kHostAudition},
  {"orion", kHostOrion},
  {"sawstudio", kHostSAWStudio},
  {"logic", kHostLogic},
  {"digital", kHostDigitalPerformer},
  {"audiomulch", kHostAudioMulch},
  {"presonus", kHostStudioOne},
  {"vst3plugintesthost", kHostVST3TestHost},
  {"protools", kHostProTools},
  {"ardour", kHostArdour},
  {"standalone", kHostStandalone},
  {"wavelab", kHostWavelab},
  {"reason", kHostReason},
  {"gwvst", kHostGoldWave},
  {"waveform", kHostWaveform},
  {"bitwig studio", kHostBitwig},
  {"vegas", kHostVegas},
  {"audacity", kHostAudacity},
  {"acoustica", kHostAcoustica},
  {"plugindoctor", kHostPluginDoctor},
  {"izotope rx", kHostIZotopeRX},
  {"savihost", kHostSAVIHost},
  {"blue cat's vst host", kHostBlueCat},
  {"sadie", kHostSadie},
  {"spectralayers", kHostSpectraLayers},
  {"vsthost", kHostVSTHost},
  {"vst plugin analyser", kHostVSTPluginAnalyser},
  {"wavosaur", kHostWavosaur},
};
}

void ToLower(char* dst, const char* src, size_t size)
{
  // A null dst or a zero size writes nothing. A null src gives an empty string.
  if (!dst || size == 0)
    return;
  size_t n = 0;
  // At most size - 1 characters are copied, so the terminator always fits.
  if (src)
    for (; n < size - 1 && src[n]; ++n)
      dst[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(src[n])));
  dst[n] = 0;
}

EHost IdentifyHost(const char* name)
{
  // Text past the first kHostNameLen - 1 characters is never searched.
  char lower[kHostNameLen];
  ToLower(lower, name, sizeof(lower));
  // Example: for a name that holds two table texts, the host of the earlier table entry is
  // returned, even when its text appears later in the name.
  for (const HostEntry& e : kHostTable)
    if (std::strstr(lower, e.search))
      return e.host;
  // A null or empty name ends up here, because an empty string contains no table text.
  return kHostUnknown;
}

const char* HostDisplayName(EHost host)
{
  switch (host)
  {
    case kHostReaper: return "Reaper";
    case kHostProTools: return "ProTools";
    case kHostCubase: return "Cubase";
    case kHostNuendo: return "Nuendo";
    case kHostSonar: return "Sonar";
    case kHostFL: return "FLStudio";
    case kHostSamplitude: return "Samplitude";
    case kHostAbletonLive: return "Live";
    case kHostMelodyneStudio: return "Melodyne";
    case kHostVSTScanner: return "VSTScanner";
    case kHostAULab: return "AULab";
    case kHostForte: return "Forte";
    case kHostChainer: return "Chainer";
    case kHostAudition: return "Audition";
    case kHostOrion: return "Orion";
    case kHostSAWStudio: return "SAWStudio";
    case kHostLogic: return "Logic";
    case kHostGarageBand: return "GarageBand";
    case kHostDigitalPerformer: return "DigitalPerformer";
    case kHostStandalone: return "Standalone";
    case kHostAudioMulch: return "AudioMulch";
    case kHostStudioOne: return "StudioOne";
    case kHostVST3TestHost: return "VST3PluginTestHost";
    case kHostArdour: return "Ardour";
    case kHostWavelab: return "WaveLab";
    case kHostReason: return "Reason";
    case kHostGoldWave: return "GoldWave";
    case kHostWaveform: return "Waveform";
    case kHostBitwig: return "Bitwig";
    case kHostAudacity: return "Audacity";
    case kHostAcoustica: return "Acoustica";
    case kHostPluginDoctor: return "PluginDoctor";
    case kHostIZotopeRX: return "iZotope RX Audio Editor";
    case kHostSAVIHost: return "SAVIHost";
    case kHostBlueCat: return "Blue Cat's VST Host";
    case kHostSadie: return "Sadie";
    case kHostSpectraLayers: return "SpectraLayers";
    case kHostVSTHost: return "VSTHost";
    case kHostVSTPluginAnalyser: return "VST Plugin Analyser";
    case kHostWavosaur: return "Wavosaur";
    case kHostLiveProfessor: return "LiveProfessor";
    default: return "Unknown";
  }
}

void GetHostDisplayName(EHost host, char* out, size_t outSize)
{
  CopyTextBounded(out, outSize, HostDisplayName(host));
}
