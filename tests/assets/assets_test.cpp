// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>
#include <string>
#include <vector>

#include "tests/support/table_rows.h"

namespace {

// One row of the picture table: a compiled-in resource path and the default size its SVG must
// declare.
struct Picture {
  const char* name;
  const char* path;
  QSize size;
  // Small glyphs are drawn on whole pixels: no pixel may come out half covered.
  bool pixel_aligned;
};

// Lets GoogleTest name each instantiated row by its name field instead of dumping the struct's
// bytes.
void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.name; }

// Each row becomes one IsCompiledInAndDrawsAtItsSize test; only the small glyphs set
// pixel_aligned.
const std::vector<Picture> kPictures = {
    {"Icon", ":/filorda/icon.svg", {128, 128}, false},
    {"Icon16", ":/filorda/icon-16.svg", {16, 16}, true},
    {"Icon32", ":/filorda/icon-32.svg", {32, 32}, true},
    {"Banner", ":/filorda/banner.svg", {330, 140}, false},
    {"Door", ":/filorda/door.svg", {16, 16}, true},
    {"DoorDisabled", ":/filorda/door-disabled.svg", {16, 16}, true},
    {"Flag", ":/filorda/flag.svg", {18, 18}, true},
    {"AnimationFrame1", ":/filorda/animation/frame1.svg", {32, 32}, false},
    {"AnimationFrame2", ":/filorda/animation/frame2.svg", {32, 32}, false},
    {"AnimationFrame3", ":/filorda/animation/frame3.svg", {32, 32}, false},
    {"AnimationFrame4", ":/filorda/animation/frame4.svg", {32, 32}, false},
    {"AnimationFrame5", ":/filorda/animation/frame5.svg", {32, 32}, false},
    {"AnimationFrame6", ":/filorda/animation/frame6.svg", {32, 32}, false},
    {"AnimationFrame7", ":/filorda/animation/frame7.svg", {32, 32}, false},
};

// Lists the animation's frames; their file fields are relative to kAnimationFolder.
constexpr auto kAnimation = ":/filorda/animation/work.anim";
constexpr auto kAnimationFolder = ":/filorda/animation/";

QImage Render(const QString& path, QSize size) {
  // The image starts uninitialised, so it is cleared to transparent before drawing; otherwise
  // leftover alpha would skew OpaquePixels and the block check.
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(path);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// Counts only fully opaque pixels: antialiased edge pixels with partial alpha do not count as
// drawn.
int OpaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) == 255;
  }
  return count;
}

// Drawn four times larger, a picture laid on whole pixels fills every 4 x 4 block with one colour;
// a shape off the grid by a fraction of a pixel splits some block.
int BlocksSplitAtFourTimesTheSize(const QString& path, QSize size) {
  constexpr int kScale = 4;
  const QImage image = Render(path, size * kScale);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Compares each pixel with the top-left pixel of its 4 x 4 block: pixel (5, 6) is checked
      // against (4, 4). The result counts differing pixels, not blocks.
      count += image.pixel(x, y) != image.pixel(x - x % kScale, y - y % kScale);
    }
  }
  return count;
}

struct Frame {
  QString file;
  int milliseconds;
};

// Reads "<file> <milliseconds>" lines; a line of another shape gives a frame with no time.
std::vector<Frame> ReadAnimation() {
  QFile file(kAnimation);
  // A missing resource gives no frames, which the frame-count assertions then report.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  std::vector<Frame> frames;
  QTextStream in(&file);
  while (!in.atEnd()) {
    // "frame1.svg 80" gives {frame1.svg, 80}. A bare name or a non-numeric time gives 0 ms. A
    // blank line gives a frame with an empty file name.
    const QStringList fields = in.readLine().split(' ', Qt::SkipEmptyParts);
    bool is_number = false;
    const int ms = fields.size() == 2 ? fields[1].toInt(&is_number) : 0;
    frames.push_back({fields.value(0), is_number ? ms : 0});
  }
  return frames;
}

class PictureTable : public testing::TestWithParam<Picture> {};

TEST_P(PictureTable, IsCompiledInAndDrawsAtItsSize) {
  const Picture& picture = GetParam();
  ASSERT_TRUE(QFile::exists(picture.path));
  QSvgRenderer renderer{QString(picture.path)};
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), picture.size);

  const QImage image = Render(picture.path, picture.size);
  const int area = picture.size.width() * picture.size.height();
  // At least a quarter of the area must be opaque: 64 pixels for a 16 x 16 glyph.
  EXPECT_GT(OpaquePixels(image), area / 4) << "hardly anything is drawn";
  if (picture.pixel_aligned) {
    EXPECT_EQ(BlocksSplitAtFourTimesTheSize(picture.path, picture.size), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureTable, testing::ValuesIn(kPictures), RowName());

// Equal red, green and blue make a grey. Equal alpha at every pixel means the disabled door covers
// exactly the enabled door's outline.
TEST(DoorGlyphs, DisabledDoorIsTheSameShapeInGreys) {
  const QImage enabled = Render(":/filorda/door.svg", {16, 16});
  const QImage disabled = Render(":/filorda/door-disabled.svg", {16, 16});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb pixel = disabled.pixel(x, y);
      EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel))
          << "colour at " << x << "," << y;
      EXPECT_EQ(qAlpha(pixel), qAlpha(enabled.pixel(x, y)))
          << "outline differs at " << x << "," << y;
    }
  }
}

TEST(WorkAnimation, HasSevenTimedFramesThatExist) {
  const std::vector<Frame> frames = ReadAnimation();
  ASSERT_EQ(frames.size(), 7u);
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.file.toStdString());
    EXPECT_GE(frame.milliseconds, 60);
    EXPECT_LE(frame.milliseconds, 160);
    const QString path = kAnimationFolder + frame.file;
    const bool exists = QFile::exists(path);
    EXPECT_TRUE(exists);
    // A missing frame is already reported above; the size check is skipped because it would only
    // repeat that failure.
    if (!exists) continue;
    EXPECT_EQ(QSvgRenderer(path).defaultSize(), QSize(32, 32));
  }
}

TEST(WorkAnimation, EveryFrameMovesOnFromThePreviousOne) {
  const std::vector<Frame> frames = ReadAnimation();
  ASSERT_FALSE(frames.empty());
  // Starting from the last frame also checks the loop's wrap back to the first frame. A
  // single-frame animation compares the frame with itself and fails.
  QImage previous = Render(kAnimationFolder + frames.back().file, {32, 32});
  for (const Frame& frame : frames) {
    const QImage current = Render(kAnimationFolder + frame.file, {32, 32});
    EXPECT_NE(current, previous) << frame.file.toStdString() << " repeats the frame before it";
    previous = current;
  }
}

}  // namespace
