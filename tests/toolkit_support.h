// The kit as a program finds it once its window is open, for the kit's
// tests: a fresh headless backend and the graphics mode set; KitWithMouse
// adds the mouse, entered with its cursor shown.
#pragma once

#include <gtest/gtest.h>

#include "graphics.h"
#include "headless.h"
#include "input.h"

class Kit : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    setGraphicsMode();
  }
};

class KitWithMouse : public Kit {
 protected:
  void SetUp() override {
    Kit::SetUp();
    initMouse();
    showCursor();
  }
};
