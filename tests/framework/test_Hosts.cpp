/*
 * IdentifyHost lowercases the name, keeps at most 255 characters and tests substrings in a fixed
 * order, so the first match wins. HostDisplayName turns an EHost into text and gives "Unknown" for
 * numbers that have no name.
 */
#include "framework/Hosts.h"

#include <gtest/gtest.h>

#include <string>

TEST(Hosts, OrderedSubstringTestsFirstHitWins)
{
  const struct
  {
    const char* name;
    EHost host;
    const char* display;
  } cases[] = {
    {"com.apple.logic10", kHostLogic, "Logic"},
    {"Cubase Nuendo bundle", kHostCubase, "Cubase"},
    {"com.ALLOY.LiveProfessor", kHostLiveProfessor, "LiveProfessor"},
    {"com.ableton.live", kHostAbletonLive, "Live"},
    {"gold gwvst", kHostAudition, "Audition"},
    {"x.gwvst", kHostGoldWave, "GoldWave"},
    {"com.sony.vegas", kHostVegas, "Unknown"},
    {"", kHostUnknown, "Unknown"},
    {nullptr, kHostUnknown, "Unknown"},
    {"com.presonus.studioone", kHostStudioOne, "StudioOne"},
    {"fruity loops", kHostFL, "FLStudio"},
    {"tracktion waveform", kHostWaveform, "Waveform"},
    {"com.prism.sadie6", kHostSadie, "Sadie"},
    {"Bitwig Studio", kHostBitwig, "Bitwig"},
    {"bitwig", kHostUnknown, "Unknown"},
    {"iZotope RX 7", kHostIZotopeRX, "iZotope RX Audio Editor"},
    {"Blue Cat's VST Host", kHostBlueCat, "Blue Cat's VST Host"},
    {"digital performer", kHostDigitalPerformer, "DigitalPerformer"},
    {"com.avid.protools", kHostProTools, "ProTools"},
    {"Reaper with logic", kHostReaper, "Reaper"},
  };
  // A name holding two hosts' markers resolves to whichever marker is tested first. Some
  // recognised hosts still display "Unknown", and a lone "bitwig" matches nothing.
  for (const auto& c : cases)
  {
    const EHost h = IdentifyHost(c.name);
    // A null name is printed as "null" in the failure message.
    EXPECT_EQ(h, c.host) << (c.name ? c.name : "null");
    EXPECT_STREQ(HostDisplayName(h), c.display);
  }
}

TEST(Hosts, NumbersWithoutADisplayNameShowUnknown)
{
  for (int h : {-1, 0, 6, 10, 11, 19, 46, 1000})
    EXPECT_STREQ(HostDisplayName(static_cast<EHost>(h)), "Unknown") << h;
  char out[8];
  // The 8-byte buffer takes 7 characters plus the terminator.
  GetHostDisplayName(kHostIZotopeRX, out, sizeof(out));
  EXPECT_STREQ(out, "iZotope");  // cut to the buffer
}

TEST(Hosts, LongNamesAreCutBeforeTheSearch)
{
  std::string name(254, 'x');
  name += "logic";  // only "l" lies inside the 255 characters kept
  // The 254 'x' characters plus "l" fill the 255 kept, so "logic" is never seen whole.
  EXPECT_EQ(IdentifyHost(name.c_str()), kHostUnknown);
  std::string inside(250, 'x');
  inside += "LOGIC";
  inside += std::string(1000, 'y');
  // Uppercase still matches because the name is lowercased before the search.
  EXPECT_EQ(IdentifyHost(inside.c_str()), kHostLogic);
  char lower[4];
  // A size of 4 leaves 3 characters and the terminator.
  ToLower(lower, "ABCDEF", sizeof(lower));
  EXPECT_STREQ(lower, "abc");
}
