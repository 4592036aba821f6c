#include <gtest/gtest.h>

#include "commalocale.h"
#include "scenario.h"
#include "velt/lib/text.h"
#include "velt/lib/weights.h"

namespace velt {
namespace {

using testing::Scenario;

void ExpectPoundsAndKilograms() {
  struct Case {
    const char* pounds;
    const char* kilograms;
  } toKg[] = {{"219.9", "100.0"}, {"149.6", "68.0"}, {"150", "68.2"}, {"220", "100.0"}, {"", "0"}};
  for (const Case& c : toKg) EXPECT_EQ(PoundsToKilograms(c.pounds), c.kilograms) << c.pounds;
  struct Back {
    const char* kilograms;
    const char* pounds;
  } toLb[] = {{"68.0", "149.6"}, {"68", "149.6"}, {"100", "220"}, {"68.2", "150.0"}, {"45.5", "100.1"}};
  for (const Back& c : toLb) EXPECT_EQ(KilogramsToPounds(c.kilograms), c.pounds) << c.kilograms;
}

TEST(WeightsTest, PoundsAndKilograms) { ExpectPoundsAndKilograms(); }

// A weight goes into a record that is split at commas: under a locale that
// writes decimals with a comma it is still written with a point.
TEST(WeightsTest, WeightsUnderACommaDecimalLocale) {
  testing::CommaDecimalLocale comma;
  ASSERT_TRUE(comma.active);
  ExpectPoundsAndKilograms();
  EXPECT_EQ(RoundOneDecimal(" 68.18181818181818"), "68.2");
}

// Kilograms left as the field showed them keep the pounds stored; any
// other entry is turned into pounds.
TEST(WeightsTest, KilogramsAsShownKeepTheStoredPounds) {
  struct Case {
    const char* kilograms;
    const char* stored;
    const char* pounds;
  } cases[] = {
      {"45.5", "100", "100"},     // 45.5 kg would come back as 100.1 lb
      {"45.50", "100", "100"},    // the same number, written otherwise
      {"68.2", "150", "150.0"},   // comes back as the same value
      {"45.6", "100", "100.3"},   // a new weight
      {"", "100", "0"},           // no number at all is 0 kg, not the stored pounds
  };
  for (const Case& c : cases)
    EXPECT_EQ(PoundsOfKilogramField(c.kilograms, c.stored), c.pounds) << c.kilograms << " kg over " << c.stored << " lb";
}

TEST(WeightsTest, KilogramModeFollowsTheFlagFile) {
  Scenario s;
  EXPECT_FALSE(KilogramMode());
  s.WriteFile("kgx.dat", {"x"});
  EXPECT_TRUE(KilogramMode());
  s.WriteRaw("kgx.dat", "");  // an empty flag file counts as missing and goes
  EXPECT_FALSE(KilogramMode());
  EXPECT_FALSE(s.Exists("kgx.dat"));
}

}  // namespace
}  // namespace velt
