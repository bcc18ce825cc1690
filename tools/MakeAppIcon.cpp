// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the program's icon and writes it as data/icons/glyphary.svg, glyphary-<N>.png for the
// usual sizes and glyphary.ico packing them (bitmaps up to 128, PNG at 256):
//   make_app_icon OUTPUT_FOLDER
// The design is a list of shapes on a 256 x 256 grid, drawn once as SVG and once by QPainter.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <iostream>
#include <vector>

namespace {

// One rounded rectangle of the design. Svg and Render both draw Design in list order, so the first
// entry is the background and any edit changes the SVG and every bitmap alike.
struct Shape {
  QRectF Rect;   // on the 256 grid
  double Radius; // of the corners
  QColor Top;    // a vertical gradient from Top to Bottom
  QColor Bottom;
};

// A blue tile holding four smaller tiles: icons in a grid.
const std::vector<Shape> Design{
    {{12, 12, 232, 232}, 48, QColor(0x3B, 0x7D, 0xE0), QColor(0x1D, 0x4A, 0x93)},
    {{50, 50, 70, 70}, 16, QColor(0xFF, 0xC8, 0x57), QColor(0xF5, 0x9E, 0x1B)},
    {{136, 50, 70, 70}, 16, QColor(0xFF, 0xFF, 0xFF), QColor(0xDC, 0xE8, 0xF8)},
    {{50, 136, 70, 70}, 16, QColor(0x74, 0xE0, 0x9C), QColor(0x2F, 0xB0, 0x66)},
    {{136, 136, 70, 70}, 16, QColor(0xFF, 0x86, 0x7A), QColor(0xE0, 0x4B, 0x3F)},
};

// The gradient ids g0, g1, … and the rect fills use the same index, so both loops must walk Design
// in the same order. x2=0 y2=1 in bounding-box units makes each gradient run top to bottom over
// its own rect, as Render does.
QString Svg() {
  QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                "viewBox=\"0 0 256 256\">\n  <defs>\n";
  for (std::size_t i = 0; i < Design.size(); ++i)
    svg += QString("    <linearGradient id=\"g%1\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                   "<stop offset=\"0\" stop-color=\"%2\"/><stop offset=\"1\" stop-color=\"%3\"/>"
                   "</linearGradient>\n")
               .arg(i)
               .arg(Design[i].Top.name(), Design[i].Bottom.name());
  svg += "  </defs>\n";
  for (std::size_t i = 0; i < Design.size(); ++i) {
    const Shape &shape = Design[i];
    svg += QString("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                   "fill=\"url(#g%6)\"/>\n")
               .arg(shape.Rect.x())
               .arg(shape.Rect.y())
               .arg(shape.Rect.width())
               .arg(shape.Rect.height())
               .arg(shape.Radius)
               .arg(i);
  }
  return svg + "</svg>\n";
}

QImage Render(int Size) {
  QImage image(Size, Size, QImage::Format_ARGB32);
  // Starting transparent gives the pixels outside the rounded corners an alpha of 0, which
  // BitmapEntry turns into mask bits.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 256 grid onto the image; at 16 pixels the scale is 0.0625, so the 232-wide tile spans
  // 14.5 pixels.
  painter.scale(Size / 256.0, Size / 256.0);
  painter.setPen(Qt::NoPen);
  for (const Shape &shape : Design) {
    // The gradient runs from the shape's own top to its bottom in grid units, so the scale applies
    // to it too.
    QLinearGradient fill(shape.Rect.topLeft(), shape.Rect.bottomLeft());
    fill.setColorAt(0, shape.Top);
    fill.setColorAt(1, shape.Bottom);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape.Rect, shape.Radius, shape.Radius);
  }
  return image;
}

// Little-endian, low byte first; bits above 0xFFFF are dropped.
void Put16(QByteArray &Out, unsigned Value) {
  Out.append(static_cast<char>(Value & 0xFF)).append(static_cast<char>(Value >> 8 & 0xFF));
}
void Put32(QByteArray &Out, std::uint32_t Value) {
  Put16(Out, Value & 0xFFFF);
  Put16(Out, Value >> 16);
}

// An icon image as a 32-bit bitmap with its mask (bottom-up rows, mask rows padded to 4 bytes).
QByteArray BitmapEntry(const QImage &Image) {
  // Only the width is read, so the image must be square, as Render makes it.
  const int size = Image.width();
  // One mask bit per pixel, rounded up to whole 32-bit words; for size 24 that gives (24+31)/32*4
  // = 4 bytes, with 3 of them used.
  const int maskRow = (size + 31) / 32 * 4;
  QByteArray out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  // The height is doubled because an icon bitmap counts the colour rows and the mask rows
  // together.
  Put32(out, static_cast<std::uint32_t>(size * 2));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  // For size 16 this is 16*16*4 + 4*16 = 1088 bytes of pixel and mask data.
  Put32(out, static_cast<std::uint32_t>(size * size * 4 + maskRow * size));
  for (int i = 0; i < 4; ++i)
    Put32(out, 0);
  // Rows go bottom-up, and each pixel is stored as blue, green, red, alpha.
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) {
      const QRgb pixel = Image.pixel(x, y);
      out.append(static_cast<char>(qBlue(pixel))).append(static_cast<char>(qGreen(pixel)));
      out.append(static_cast<char>(qRed(pixel))).append(static_cast<char>(qAlpha(pixel)));
    }
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(maskRow, '\0');
    for (int x = 0; x < size; ++x)
      if (qAlpha(Image.pixel(x, y)) == 0)
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}

// The whole PNG file is encoded into memory and stored unchanged as the icon entry.
QByteArray PngEntry(const QImage &Image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  Image.save(&buffer, "PNG");
  return png;
}

bool Write(const QString &Path, const QByteArray &Bytes) {
  QFile file(Path);
  // False unless the file opens and every byte is written. The folder is not created here.
  return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_app_icon OUTPUT_FOLDER\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!Write(folder.filePath("glyphary.svg"), Svg().toUtf8()))
    return 1;
  const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
  std::vector<QByteArray> entries;
  for (int size : sizes) {
    const QImage image = Render(size);
    if (!image.save(folder.filePath(QString("glyphary-%1.png").arg(size))))
      return 1;
    // Only the 256 image is stored as PNG; all smaller sizes are stored as bitmaps.
    entries.push_back(size == 256 ? PngEntry(image) : BitmapEntry(image));
  }
  QByteArray ico;
  // The icon directory header is a reserved 0, type 1, then the image count.
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, static_cast<unsigned>(sizes.size()));
  // The first image starts after the 6-byte header and one 16-byte directory entry per size; for 7
  // sizes that is 118.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // The width and height bytes take 256 % 256 = 0, which is how the format writes 256.
    ico.append(static_cast<char>(sizes[i] % 256)).append(static_cast<char>(sizes[i] % 256));
    // The colour count and reserved byte are both 0.
    ico.append('\0').append('\0');
    Put16(ico, 1);
    Put16(ico, 32);
    Put32(ico, static_cast<std::uint32_t>(entries[i].size()));
    Put32(ico, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  // Images follow in the same order as the directory entries, so the offsets counted above match.
  for (const QByteArray &entry : entries)
    ico.append(entry);
  return Write(folder.filePath("glyphary.ico"), ico) ? 0 : 1;
}
