/*
 * Checks how an icon glyph is built from a file and how the thumbnail button behaves.
 * BuildIconGlyph picks the image for a 32-pixel glyph, or 32 times the pixel ratio, from a module
 * or an .ico written into a temporary tree, and falls back to a 32-square of the face colour when
 * the file cannot be read. TIconThumbnail loads only when its index is set, which is counted
 * through its static GlyphsBuilt counter. The button tests put two TThumbnails on one parent and
 * drive them with synthetic clicks to check which one is down, which Click signals fire and when
 * the parent's custom menu is asked for.
 */
#include "components/ThumbnailCtrl.h"

#include "support/IconResources.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace glyx {
namespace {

using namespace test;

// The background that glyphs are built against. Unreadable files produce a plain square of this
// colour.
const QColor Face(0xF0, 0xF0, 0xF0);

// Copies the built bytes into a string for TempTree::AddFile.
std::string Text(const Bytes &Data) {
  return std::string(Data.begin(), Data.end());
}

class ThumbnailGlyphTest : public ::testing::Test {
protected:
  TempTree tree;
  // Writes a module holding one icon group, named "1", with the given images.
  std::filesystem::path Module(std::string_view Name, std::vector<GroupImage> Images) {
    return tree.AddFile(Name, Text(IconModule({{u"1", std::move(Images)}})));
  }
};

// 32 pixels is the target. A smaller image keeps its size ("only small" stays 16) and a larger one
// is scaled down to 32. At ratio 1 the device-independent size equals the pixel size.
TEST_F(ThumbnailGlyphTest, GlyphSizeFollowsTheImageChosenFor32Pixels) {
  struct Case {
    const char *Name;
    std::vector<GroupImage> Images;
    QSize Size;
  };
  const Case cases[] = {
      {"two sizes", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2)}, {32, 32}},
      {"only small", {BitmapImage(16, 16, 8, 3)}, {16, 16}},
      {"only large", {PngImage(256, 256, 4)}, {32, 32}},
      {"small png", {PngImage(32, 32, 5)}, {32, 32}},
      {"wide bitmap", {BitmapImage(48, 48, 32, 6)}, {32, 32}},
  };
  for (const Case &c : cases) {
    const QImage glyph = BuildIconGlyph(Module("m.dll", c.Images), 0, Face);
    EXPECT_EQ(glyph.size(), c.Size) << c.Name;
    EXPECT_EQ(glyph.deviceIndependentSize(), QSizeF(c.Size)) << c.Name;
  }
}

TEST_F(ThumbnailGlyphTest, TheImageOfTheRightSizeIsDrawnAsItIs) {
  const auto both = Module("both.dll", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2)});
  const auto only = Module("only.dll", {BitmapImage(32, 32, 32, 2)});
  // A module with both 16 and 32 builds the same glyph as one with only the 32, so the 16 is
  // ignored when a 32 exists. The differing result on black shows that the image is blended onto
  // the face colour.
  EXPECT_EQ(BuildIconGlyph(both, 0, Face), BuildIconGlyph(only, 0, Face));
  EXPECT_NE(BuildIconGlyph(both, 0, Face), BuildIconGlyph(only, 0, Qt::black)); // blended
}

// A 24-pixel .ico keeps its 24 pixels. A file that is not an icon, or one that is missing (here
// asked for index 3), still yields a 32 by 32 glyph.
TEST_F(ThumbnailGlyphTest, IconFilesAndUnreadableFiles) {
  const auto ico = tree.AddFile("one.ico", Text(IcoBuilder().AddBitmap(24, 24, 32).Build()));
  EXPECT_EQ(BuildIconGlyph(ico, 0, Face).size(), QSize(24, 24));

  const auto junk = tree.AddFile("junk.dll", "not an icon");
  const QImage plain = BuildIconGlyph(junk, 0, Face);
  ASSERT_EQ(plain.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(QColor(plain.pixel(x, y)), Face) << x << "," << y;
  EXPECT_EQ(BuildIconGlyph(tree.Path("missing.dll"), 3, Face).size(), QSize(32, 32));
}

// At ratio 2 the glyph is 64 pixels for a logical 32 and is drawn from the 64-pixel image. That is
// why it equals the glyph from a module with only that image and differs from the one built from
// the 32.
TEST_F(ThumbnailGlyphTest, FinerPixelsKeepTheLogicalSize) {
  const auto module = Module("hi.dll", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2),
                                        BitmapImage(64, 64, 32, 3)});
  const QImage glyph = BuildIconGlyph(module, 0, Face, 2);
  EXPECT_EQ(glyph.size(), QSize(64, 64));
  EXPECT_EQ(glyph.deviceIndependentSize(), QSizeF(32, 32));
  // Drawn from the 64-pixel image, not scaled up from the 32-pixel one.
  const auto big = Module("big.dll", {BitmapImage(64, 64, 32, 3)});
  const auto small = Module("small.dll", {BitmapImage(32, 32, 32, 2)});
  EXPECT_EQ(glyph, BuildIconGlyph(big, 0, Face, 2));
  EXPECT_NE(glyph, BuildIconGlyph(small, 0, Face, 2));
}

// Changing the module name alone keeps the old glyph and builds nothing, as the unchanged
// GlyphsBuilt shows. Setting the index afterwards, even to the same value, builds exactly one
// glyph from the new file: its 256-pixel PNG scaled to 32.
TEST_F(ThumbnailGlyphTest, ModuleNameAloneLoadsNothing) {
  TIconThumbnail thumbnail;
  thumbnail.SetModuleName(
      QString::fromStdString(Module("a.dll", {BitmapImage(16, 16, 4)}).string()));
  thumbnail.SetIconIndex(0);
  const QImage before = thumbnail.Glyph();
  const std::uint64_t built = TIconThumbnail::GlyphsBuilt();
  thumbnail.SetModuleName(QString::fromStdString(Module("b.dll", {PngImage(256, 256)}).string()));
  EXPECT_EQ(thumbnail.IconIndex(), 0);
  EXPECT_EQ(thumbnail.Glyph(), before);
  EXPECT_EQ(TIconThumbnail::GlyphsBuilt(), built);
  thumbnail.SetIconIndex(0); // an equal index loads again, from the new file
  EXPECT_EQ(thumbnail.Glyph().size(), QSize(32, 32));
  EXPECT_EQ(TIconThumbnail::GlyphsBuilt(), built + 1);
}

// ---- The button

void SendClick(QWidget &Target, Qt::MouseButton Button) {
  // The click lands at the widget's centre. The release carries no held buttons.
  const QPointF at(Target.width() / 2.0, Target.height() / 2.0);
  const QPointF global = Target.mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Button, Button, Qt::NoModifier);
  QCoreApplication::sendEvent(&Target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Button, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Target, &release);
}

// a covers x 0–59 and b covers x 70–129 on a 200×100 parent. The parent's custom context menu
// request is recorded instead of shown, clicks collects each Click sender, and menus collects each
// requested point in parent coordinates.
class ThumbnailButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.resize(200, 100);
    a = new TThumbnail(&parent);
    b = new TThumbnail(&parent);
    a->setGeometry(0, 0, 60, 60);
    b->setGeometry(70, 0, 60, 60);
    for (TThumbnail *t : {a, b})
      QObject::connect(t, &TThumbnail::Click, [this](TThumbnail *Sender) { clicks << Sender; });
    parent.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&parent, &QWidget::customContextMenuRequested,
                     [this](const QPoint &At) { menus << At; });
    parent.show();
  }

  QWidget parent;
  TThumbnail *a = nullptr;
  TThumbnail *b = nullptr;
  QList<TThumbnail *> clicks;
  QList<QPoint> menus;
};

// Clicking b raises a. Clicking the down b again raises it, and each of the three clicks emits
// Click.
TEST_F(ThumbnailButtonTest, OneThumbnailOfAParentIsDownAndTheDownOneCanBeRaised) {
  SendClick(*a, Qt::LeftButton);
  EXPECT_TRUE(a->Down());
  SendClick(*b, Qt::LeftButton);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  SendClick(*b, Qt::LeftButton);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(clicks, (QList<TThumbnail *>{a, b, b}));
  EXPECT_TRUE(menus.isEmpty());
}

// A right click on b sets it down, emits Click, then asks for the parent's menu at b's centre
// mapped to the parent: (30,30) plus b's offset of (70,0) gives (100,30). A second right click
// leaves b down and asks again.
TEST_F(ThumbnailButtonTest, RightClickSetsDownClicksAndThenAsksForTheParentsMenu) {
  SendClick(*a, Qt::LeftButton);
  SendClick(*b, Qt::RightButton);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  SendClick(*b, Qt::RightButton); // stays down
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(clicks, (QList<TThumbnail *>{a, b, b}));
  EXPECT_EQ(menus, (QList<QPoint>{QPoint(100, 30), QPoint(100, 30)}));

  // The menu a right press raises by itself is not the thumbnail's to show.
  QContextMenuEvent early(QContextMenuEvent::Mouse, QPoint(5, 5), a->mapToGlobal(QPoint(5, 5)));
  // A context menu event with the mouse reason is ignored, because the right click has already
  // asked. The keyboard reason is passed on, so menus grows to 3.
  QCoreApplication::sendEvent(a, &early);
  EXPECT_EQ(menus.size(), 2);
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), a->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(a, &key);
  EXPECT_EQ(menus.size(), 3);
}

TEST_F(ThumbnailButtonTest, CaptionAndSelectionAreKept) {
  a->SetCaption("A rather long caption that cannot fit");
  a->SetSelected(true);
  EXPECT_EQ(a->Caption(), "A rather long caption that cannot fit");
  EXPECT_TRUE(a->Selected());
  EXPECT_FALSE(a->Down()); // selection and the button's state are separate
  // The thumbnail shows a pointing-hand cursor.
  EXPECT_EQ(a->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace glyx
