// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fixtures for tests of the software GDI: a leak check around each test, bitmap headers.
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace glyx::test {

// Fails a test that leaves a GDI object behind, and puts the display depth back to 32 bits.
class GdiObjectsTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

private:
  std::size_t FObjects = 0;
};

// A bitmap header of the given size and depth with its colour table.
BITMAPINFO DibInfo(int Width, int Height, int Bpp, std::vector<RGBQUAD> Colors = {});

} // namespace glyx::test
