// The setting "bonds on open" in the configuration file: off by default and in every file of
// earlier versions (which have no line for it), a line of its own when set, and kept from one
// run to the next.
#include <gtest/gtest.h>

#include <string>

#include "options/options_dialog.h"
#include "options/settings_file.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace zire {
namespace {

constexpr std::string_view kLine = "1   bonds_on_open\r\n";

TEST(BondsOnOpenSettingTest, AMissingLineReadsAsOffAndTheLineAsAuto) {
  SettingsFile file;
  ASSERT_TRUE(ParseSettingsText(DefaultSettingsText(), file, nullptr));
  EXPECT_FALSE(file.settings.AutoBondsOnOpen);
  // Off writes the file as earlier versions wrote it: no line for the setting.
  const std::string off = SettingsText(file);
  EXPECT_EQ(off.find("bonds_on_open"), std::string::npos);

  file.settings.AutoBondsOnOpen = true;
  const std::string on = SettingsText(file);
  EXPECT_EQ(on, off + std::string(kLine));
  SettingsFile back;
  ASSERT_TRUE(ParseSettingsText(on, back, nullptr));
  EXPECT_TRUE(back.settings.AutoBondsOnOpen);
  // Any other number there reads as off; a word there is a malformed file.
  ASSERT_TRUE(ParseSettingsText(off + "0   bonds_on_open\r\n", back, nullptr));
  EXPECT_FALSE(back.settings.AutoBondsOnOpen);
  ASSERT_TRUE(ParseSettingsText(off + "7\r\n", back, nullptr));
  EXPECT_FALSE(back.settings.AutoBondsOnOpen);
  std::string error;
  EXPECT_FALSE(ParseSettingsText(off + "auto\r\n", back, &error));
  EXPECT_NE(error.find("auto"), std::string::npos) << error;
}

// The switch on the options page, bounds inclusive, between the table's last row and the
// colour buttons; the points around it stay the table's.
TEST(BondsOnOpenSettingTest, TheSwitchOfTheOptionsPage) {
  struct Case {
    int x, y;
    OptionsTarget target;
  } cases[] = {{33, 383, OptionsTarget::BondsOnOpen}, {247, 397, OptionsTarget::BondsOnOpen},
               {32, 390, OptionsTarget::Table},       {248, 390, OptionsTarget::Table},
               {100, 382, OptionsTarget::Table},      {100, 398, OptionsTarget::Table},
               {100, 420, OptionsTarget::CellColour}};
  for (const Case& c : cases) EXPECT_EQ(OptionsTargetAt(c.x, c.y), c.target) << c.x << " " << c.y;
  EXPECT_EQ(BondsOnOpenCaption(false), "bonds on open: off");
  EXPECT_EQ(BondsOnOpenCaption(true), "bonds on open: auto");
}

class BondsOnOpenFileTest : public test::SettingsTest {};

TEST_F(BondsOnOpenFileTest, TheSettingIsKeptFromOneRunToTheNext) {
  test::WriteText(dir.path / "system" / "zqstrc.cfg", DefaultSettingsText());
  Script("");
  ReadSettings();
  EXPECT_FALSE(CurrentSettings().AutoBondsOnOpen);
  CurrentSettings().AutoBondsOnOpen = true;
  ASSERT_TRUE(WriteSettings());
  ResetSettings();
  ReadSettings();  // the next start
  EXPECT_TRUE(CurrentSettings().AutoBondsOnOpen);
  CurrentSettings().AutoBondsOnOpen = false;
  ASSERT_TRUE(WriteSettings());
  ResetSettings();
  ReadSettings();
  EXPECT_FALSE(CurrentSettings().AutoBondsOnOpen);
  EXPECT_EQ(test::ReadText(dir.path / "system" / "zqstrc.cfg").find("bonds_on_open"),
            std::string::npos);
}

}  // namespace
}  // namespace zire
