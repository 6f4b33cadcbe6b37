#include <gtest/gtest.h>

#include "app/launch/render_graphs.h"

namespace graf::app {
namespace {

TEST(RenderNames, PicturesGoBesideTheGraphOrIntoTheOutputFolder) {
  EXPECT_EQ(renderedName("demo.grf", ""), "demo.png");
  EXPECT_EQ(renderedName("a/b/Demo.GRF", ""), "a/b/Demo.png");
  EXPECT_EQ(renderedName("a/b/demo.grf", "out"), "out/demo.png");
}

TEST(RenderNames, ControlCharactersInANameAreShownEscaped) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"demo.grf", "demo.grf"},
      {"graf \xC5\xBEluty.grf", "graf \xC5\xBEluty.grf"},  // UTF-8 letters stay
      {"a\x1B[2Jb.grf", "a\\x1B[2Jb.grf"},
      {"line\nend.grf", "line\\x0Aend.grf"},
      {"del\x7F.grf", "del\\x7F.grf"},
      {"c1\xC2\x9B"
       "2J.grf",
       "c1\\x9B2J.grf"},  // U+009B, the one-byte CSI
      {"back\\slash.grf", "back\\\\slash.grf"},
  };
  for (const auto& c : cases) EXPECT_EQ(printableName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace graf::app
