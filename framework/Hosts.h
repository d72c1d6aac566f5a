#pragma once

#include <cstddef>

// The host application, identified from its name.
enum EHost
{
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostProTools = 2,
  kHostCubase = 3,
  kHostNuendo = 4,
  kHostSonar = 5,
  kHostVegas = 6,
  kHostFL = 7,
  kHostSamplitude = 8,
  kHostAbletonLive = 9,
  kHostTracktion = 10,
  kHostNTracks = 11,
  kHostMelodyneStudio = 12,
  kHostVSTScanner = 13,
  kHostAULab = 14,
  kHostForte = 15,
  kHostChainer = 16,
  kHostAudition = 17,
  kHostOrion = 18,
  kHostBias = 19,
  kHostSAWStudio = 20,
  kHostLogic = 21,
  kHostGarageBand = 22,
  kHostDigitalPerformer = 23,
  kHostStandalone = 24,
  kHostAudioMulch = 25,
  kHostStudioOne = 26,
  kHostVST3TestHost = 27,
  kHostArdour = 28,
  kHostWavelab = 29,
  kHostReason = 30,
  kHostGoldWave = 31,
  kHostWaveform = 32,
  kHostBitwig = 33,
  kHostAudacity = 34,
  kHostAcoustica = 35,
  kHostPluginDoctor = 36,
  kHostIZotopeRX = 37,
  kHostSAVIHost = 38,
  kHostBlueCat = 39,
  kHostSadie = 40,
  kHostSpectraLayers = 41,
  kHostVSTHost = 42,
  kHostVSTPluginAnalyser = 43,
  kHostWavosaur = 44,
  kHostLiveProfessor = 45
};

// The lower-cased copy of the name holds this many bytes (terminator
// included); a longer name is cut before the search.
constexpr size_t kHostNameLen = 256;

// Copies src lower-cased into dst (size bytes, terminator included, cut when longer).
void ToLower(char* dst, const char* src, size_t size);

// First text of the ordered table found in the lower-cased name; 0 when none.
EHost IdentifyHost(const char* name);

// The display name ("Unknown" without one); static text.
const char* HostDisplayName(EHost host);
// Copies the display name into out (outSize bytes, cut when longer).
void GetHostDisplayName(EHost host, char* out, size_t outSize);
