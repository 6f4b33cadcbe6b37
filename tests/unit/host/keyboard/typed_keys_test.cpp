#include "host/keyboard/typed_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace graf::host {
namespace {

std::string codesOf(const std::vector<Keystroke>& keys) {
  std::string codes;
  for (const Keystroke key : keys)
    codes.push_back(key == kRefusedKey ? '!' : static_cast<char>(key.code));
  return codes;
}

TEST(TypedKeys, LettersTheCodePageLacksTypeTheirBaseLetter) {
  const struct {
    std::string typed;
    std::string codes;  // '!' for the refused key
  } cases[] = {
      {"Počet", "Pocet"},
      {"ěščřžýů", "escrzyu"},
      {"ĚŠČŘŽÝŮ", "ESCRZYU"},
      {"ďťňĎŤŇ", "dtnDTN"},
      {"łŁøØ", "lLoO"},
      {"áíéú", "\xa0\xa1\x82\xa3"},  // the code page's own, not their base letters
      {"ÁÍ", "AI"},                  // which it has in lower case only
      {"c\xcc\x8c", "c"},            // c and a combining caron: the mark adds nothing
      {"€", "!"},                    // no letter at all: the refused key, one beep
      {"a\x01\x7f"
       "b",
       "ab"},  // controls come as key events
      {"x\xff"
       "y",
       "xy"},  // malformed UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(codesOf(typedKeys(c.typed)), c.codes) << c.typed;
}

}  // namespace
}  // namespace graf::host
