// Fresh view, render, bond, settings and model state for the tests of the view and render
// rooms, with a headless backend without input (the pointer is present, time is virtual) and
// small helpers to place atoms in a cell.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/graphics.h"
#include "device/headless/script.h"
#include "device/input.h"
#include "device/mouse.h"
#include "device/palette.h"
#include "model/model.h"
#include "render/render.h"
#include "settings/element_table.h"
#include "settings/settings.h"
#include "shell/state.h"  // ResetState
#include "tools/bonds.h"
#include "view/depth.h"
#include "view/view.h"

namespace zire::test {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    ASSERT_TRUE(StartHeadless({}, nullptr));
    InitMouse();
    ShowMouse();
  }
  void TearDown() override {
    StopHeadless();
    ResetState();
  }
  static void SetCell(float a, float b, float c, float alpha, float beta, float gamma) {
    CellParams& cell = Model().cell;
    cell.a = a, cell.b = b, cell.c = c, cell.alpha = alpha, cell.beta = beta, cell.gamma = gamma;
  }
  // The generated atoms as the list holds them, newest first: atom k of a fresh table is
  // atoms[k - 1]. The table is marked for a fresh build.
  static void SetAtoms(const std::vector<GenAtom>& atoms) {
    Model().genAtoms = atoms;
    Model().atomTable.built = false;
  }
  static GenAtom Atom(float x, float y, float z, int element = 1, std::string label = "X") {
    return GenAtom{0, x, y, z, std::move(label), static_cast<uint8_t>(element), 0};
  }
  static void SetElement(int element, int color, float radius) {
    ElementEntry& e = Elements().entry[static_cast<size_t>(element)];
    e.color = static_cast<uint8_t>(color);
    e.radius = radius;
  }
  static void AddBond(int atom1, int atom2) {
    Bonds().bondList.push_front(
        BondRecord{static_cast<int16_t>(atom1), static_cast<int16_t>(atom2), 1, 0, 4, 2});
  }
  static void AddConnection(int atom1, int atom2, int color, int style = 0) {
    Bonds().connectionList.push_front(
        BondRecord{static_cast<int16_t>(atom1), static_cast<int16_t>(atom2), 1,
                   static_cast<uint8_t>(style), static_cast<uint8_t>(color), 1});
  }
  static ViewPoint Pos(int atom) { return Model().atomTable.pos[static_cast<size_t>(atom)]; }
  // A screen pixel's palette index.
  static int Pixel(int x, int y) {
    return Graphics().pixels[static_cast<size_t>(y * kScreenWidth + x)];
  }
  // Screen point of a picture-area point.
  static int ScreenPixelOfPicture(int x, int y) { return Pixel(x + kPictureLeft, y + kPictureTop); }
  static int CountInBox(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
    }
    return n;
  }
};

}  // namespace zire::test
