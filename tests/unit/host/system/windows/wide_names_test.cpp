/*
 * Tests the conversions from code page 437 and UTF-8 to the wide strings of Windows, and the
 * detection and renaming of device names. A name is reserved by its base, whatever its case or
 * extension.
 */
#include "host/system/windows/wide_names.h"

#include <gtest/gtest.h>

namespace graf::host {
namespace {

TEST(WideNames, WindowsDeviceNamesAreKnownWithOrWithoutAnExtension) {
  // Near misses set the rule: com takes exactly one digit, so com10 is free; superscript one
  // counts as a digit; a blank before the dot is ignored.
  const struct {
    std::wstring_view name;
    bool device;
  } cases[] = {
      {L"con", true},       {L"CON", true},      {L"nul.grf", true},      {L"Aux.txt", true},
      {L"prn", true},       {L"com1", true},     {L"LPT9.GRF", true},     {L"com0", true},
      {L"conout$", true},   {L"nul .grf", true}, {L"com\u00B9", true},    {L"console", false},
      {L"nul1.grf", false}, {L"com10", false},   {L"lpt", false},         {L"graf1.grf", false},
      {L"xcon.grf", false}, {L"", false},        {L"connect.grf", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reservedDeviceName(c.name), c.device) << std::string(c.name.begin(), c.name.end());
}

TEST(WideNames, ADeviceNameGetsAnUnderscoreAfterItsBase) {
  EXPECT_EQ(diskNameFor(L"nul.grf"), L"nul_.grf");
  EXPECT_EQ(diskNameFor(L"LPT1.PRN"), L"LPT1_.PRN");
  EXPECT_EQ(diskNameFor(L"con"), L"con_");
  EXPECT_EQ(diskNameFor(L"graf1.grf"), L"graf1.grf");
}

TEST(WideNames, CodePage437ComponentsBecomeTheCharactersTheyShow) {
  EXPECT_EQ(componentToWide("GRAF1.GRF"), L"GRAF1.GRF");
  EXPECT_EQ(componentToWide("CAF\x82"), L"CAF\u00e9");
  EXPECT_EQ(componentToWide("\x9A\xE1"), L"\u00dc\u00df");
  // The euro sign has no code in code page 437, so this pair tests UTF-8 alone, both ways: é takes
  // 2 bytes and € takes 3.
  EXPECT_EQ(wideToUtf8(L"\u00e9\u20ac"), "\xc3\xa9\xe2\x82\xac");
  EXPECT_EQ(utf8ToWide("\xc3\xa9\xe2\x82\xac"), L"\u00e9\u20ac");
}

}  // namespace
}  // namespace graf::host
