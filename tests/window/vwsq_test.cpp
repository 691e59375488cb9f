// InitScreen and OpenWindow: the size check in front of the window library's own errors.
#include "window/vwsq.h"

#include <gtest/gtest.h>

#include "support/memory_console.h"

namespace quorvane {
namespace {

TEST(Vwsq, InitScreenErrors) {
  struct Case {
    int rows, cols, err;
  };
  const Case cases[] = {{25, 80, 0}, {0, 80, -1}, {25, 0, -1}, {256, 80, -1}, {184, 179, -1}};
  for (const auto& c : cases) {
    test::MemoryConsole console;
    Screen screen(console);
    int err = 99;
    InitScreen(screen, c.rows, c.cols, err);
    EXPECT_EQ(err, c.err) << c.rows << "x" << c.cols;
  }
}

TEST(Vwsq, OpenWindowErrors) {
  test::MemoryConsole console;
  Screen screen(console);
  int err = 99;
  InitScreen(screen, 25, 80, err);
  ASSERT_EQ(err, 0);

  WindowHandle h = 42;
  OpenWindow(screen, 0, 80, 2, 2, 5, 20, h, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(h, 42);  // the size check comes before a handle is chosen
  OpenWindow(screen, 255, 255, 2, 2, 5, 20, h, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(h, 42);
  OpenWindow(screen, 25, 80, 6, 2, 5, 20, h, err);
  EXPECT_EQ(err, 2);
  EXPECT_EQ(h, 1);
  for (int i = 1; i <= 15; ++i) {
    OpenWindow(screen, 25, 80, 2, 2, 5, 20, h, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(h, i);
  }
  h = 42;
  OpenWindow(screen, 25, 80, 2, 2, 5, 20, h, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(h, 42);
}

}  // namespace
}  // namespace quorvane
