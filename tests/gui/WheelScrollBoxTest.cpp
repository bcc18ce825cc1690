// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ThumbnailGrid.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace glyx {
namespace {

class WheelScrollBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    box.resize(100, 100);
    box.show();
    // A range of 0 to 1900 with a single step of 10, starting at 500, leaves room to scroll both
    // ways and makes each whole notch move the value by exactly 10.
    box.verticalScrollBar()->setRange(0, 1900);
    box.verticalScrollBar()->setSingleStep(10);
    box.verticalScrollBar()->setValue(500);
  }
  QPoint Inside() { return box.mapToGlobal(QPoint(50, 50)); }
  int Position() { return box.verticalScrollBar()->value(); }

  TWheelScrollBox box;
};

TEST_F(WheelScrollBoxTest, ScrollsOncePerWholeNotch) {
  EXPECT_TRUE(box.HandleWheel(Inside(), 40, false));
  EXPECT_TRUE(box.HandleWheel(Inside(), 40, false));
  // Two deltas of 40 add up to 80, short of a notch of 120, so the view has not moved yet.
  EXPECT_EQ(Position(), 500);
  EXPECT_TRUE(box.HandleWheel(Inside(), 40, false));
  // The third delta brings the sum to 120: one notch upward moves 500 to 490 and leaves nothing
  // over.
  EXPECT_EQ(Position(), 490);
  EXPECT_EQ(box.WheelAccumulator(), 0);
  box.HandleWheel(Inside(), -360, false);
  // A delta of -360 is three notches down: 490 + 3 × 10 = 520.
  EXPECT_EQ(Position(), 520);
}

TEST_F(WheelScrollBoxTest, HeldKeysAndPointersOutsideScrollNothing) {
  // With the last argument true the call declines the wheel and the view stays put, yet the sum
  // still counts the delta: 250 = 2 × 120 + 10.
  EXPECT_FALSE(box.HandleWheel(Inside(), 250, true));
  EXPECT_EQ(Position(), 500);
  EXPECT_EQ(box.WheelAccumulator(), 10); // the notches are used up, the rest stays
  // (500, 500) lies outside the 100 × 100 box, so the wheel is declined and the sum stays at 10.
  EXPECT_FALSE(box.HandleWheel(box.mapToGlobal(QPoint(500, 500)), 120, false));
  EXPECT_EQ(Position(), 500);
  EXPECT_EQ(box.WheelAccumulator(), 10);
}

} // namespace
} // namespace glyx
