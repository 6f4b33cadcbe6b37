/*
 * Checks where a 640 by 480 picture lands in an output and which scale a new window gets.
 */
#include "host/frame/picture_fit.h"

#include <gtest/gtest.h>

namespace graf::host {
namespace {

TEST(PictureFit, TheLargestWholeScaleCentredOrShrunkToFit) {
  // 1919 - 1280 leaves 639, halved and cut to 319. An output too small for scale 1 shrinks the
  // picture in proportion.
  const struct {
    int out_w, out_h;
    PictureRect rect;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1919, 1080, {319, 60, 1280, 960}}, {700, 500, {30, 10, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}}, {320, 480, {0, 120, 320, 240}},
      {640, 240, {160, 0, 320, 240}},     {3840, 2160, {640, 120, 2560, 1920}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pictureRect(c.out_w, c.out_h), c.rect) << c.out_w << "x" << c.out_h;
}

TEST(PictureFit, ANewWindowOpensAtTheAskedOrTheLargestScaleThatFits) {
  // An asked scale is taken even where it does not fit; 0 asks for the largest that does.
  EXPECT_EQ(initialScale(3, 640, 480), 3);
  EXPECT_EQ(initialScale(0, 1920, 1040), 2);
  EXPECT_EQ(initialScale(0, 2560, 1400), 2);
  EXPECT_EQ(initialScale(0, 800, 400), 1) << "never below 1";
}

}  // namespace
}  // namespace graf::host
