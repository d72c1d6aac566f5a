// The host's lookup of "--set NAME=VALUE" names, against a made-up parameter
// list on the real unit: names that the plug-in's own list does not have.
#include "hosting/HostError.h"
#include "hosting/HostUnit.h"
#include "host/SettingResolver.h"
#include "platform/audiounit/NubrikPlatform.h"
#include "tests/support/IsolatedDataHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
HostUnit::ParameterDesc Param(AudioUnitParameterID id, const char* name)
{
  HostUnit::ParameterDesc p;
  p.mID = id;
  p.mName = name;
  p.mMin = 0.0f;
  p.mMax = 10.0f;
  return p;
}

class SettingResolverNames : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { NubrikBundleSetMain("com.nubrik.host", ""); }

  // The message of the refusal, or "" when the name resolves.
  std::string Refusal(const std::string& name) const
  {
    try
    {
      resolver.Resolve(name, "1");
    }
    catch (const HostError& e)
    {
      return e.what();
    }
    return "";
  }

  HostUnit unit{NUBRIK_COMPONENT_DIR};
  SettingResolver resolver{unit, {Param(0, "Gain"), Param(1, "GAIN"), Param(2, "Drive 2"), Param(3, "3")}};
};

TEST_F(SettingResolverNames, AnExactNameWinsAndCaseIsForgivenOnlyWhereItLeavesOneName)
{
  const struct
  {
    const char* name;
    AudioUnitParameterID id;
  } cases[] = {{"Gain", 0}, {"GAIN", 1}, {"drive 2", 2}, {"DRIVE 2", 2}, {"2", 2}, {"3", 3}, {"0", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(resolver.Resolve(c.name, "1").mID, c.id) << c.name;
}

TEST_F(SettingResolverNames, ANameThatMatchesTwoWhenCaseIsIgnoredIsAmbiguous)
{
  for (const char* name : {"gain", "gAiN"})
  {
    const std::string message = Refusal(name);
    EXPECT_NE(message.find(std::string("parameter name '") + name + "' is ambiguous"), std::string::npos) << message;
    EXPECT_NE(message.find("'Gain' (0), 'GAIN' (1)"), std::string::npos) << message;
  }
  EXPECT_NE(Refusal("Gains").find("unknown parameter 'Gains'"), std::string::npos);
}
}  // namespace
