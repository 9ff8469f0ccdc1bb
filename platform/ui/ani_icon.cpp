// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/ani_icon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <optional>

#include "platform/ui/picture.h"

namespace platform::ui {

namespace {

// Frames are rendered at 32 x 32 logical pixels, the same size the widget asks for in sizeHint.
constexpr int kFrameSize = 32;

}  // namespace

// The timer is switched off before its handler is set, so no frame is advanced before an animation
// is loaded and switched on.
AniIcon::AniIcon(QWidget* parent, const QString& animation) : QWidget(parent) {
  frame_timer_.SetEnabled(false);
  frame_timer_.OnTimer = [this] { NextFrame(); };
  if (!animation.isEmpty()) Load(animation);
}

bool AniIcon::Load(const QString& animation) {
  // The old animation is dropped first, so a load that fails leaves the icon empty and stopped,
  // and one that succeeds leaves it stopped on its first frame.
  SetAnimate(false);
  frames_.clear();
  update();
  QFile file(animation);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qWarning("Animation %s: %s", qUtf8Printable(animation), qUtf8Printable(file.errorString()));
    return false;
  }
  const QDir folder = QFileInfo(animation).dir();
  // A line is one word without spaces (the picture) followed by digits (the time), with blanks
  // allowed around them.
  const QRegularExpression frame_line(QStringLiteral(R"(^\s*(\S+)\s+(\d+)\s*$)"));
  std::vector<Frame> frames;
  QTextStream lines(&file);
  // number counts blank lines too, so the warning gives the line as it stands in the file.
  for (int number = 1; !lines.atEnd(); ++number) {
    const QString line = lines.readLine();
    if (line.trimmed().isEmpty()) continue;
    const QRegularExpressionMatch match = frame_line.match(line);
    QPixmap picture;
    if (match.hasMatch()) {
      // Rendered at the screen's pixel ratio, so a frame stays sharp on high-density screens while
      // keeping 32 x 32 logical pixels.
      picture = RenderPicture(folder.filePath(match.captured(1)), {kFrameSize, kFrameSize},
                              devicePixelRatioF());
    }
    // A line that does not match also ends up here, because its picture was never rendered and
    // stays null.
    if (picture.isNull()) {
      qWarning("Animation %s, line %d: not \"<picture> <milliseconds>\" with an SVG picture: %s",
               qUtf8Printable(animation), number, qUtf8Printable(line));
      return false;
    }
    // Only digits can match, so the time is never negative; a number too large for int gives 0
    // from toInt.
    frames.push_back({picture, match.captured(2).toInt()});
  }
  if (frames.empty()) {
    qWarning("Animation %s holds no frame", qUtf8Printable(animation));
    return false;
  }
  // frames_ is replaced only once the whole file has been read, so a bad line never leaves half an
  // animation.
  frames_ = std::move(frames);
  ShowFrame(0);
  return true;
}

void AniIcon::SetAnimate(bool animate) {
  // Nothing changes when the state is already as asked, and an empty icon cannot be switched on.
  if (animate == Animate() || (animate && frames_.empty())) return;
  // Both switching on and switching off start again from the first frame.
  ShowFrame(0);
  frame_timer_.SetEnabled(animate);
}

QSize AniIcon::sizeHint() const { return {kFrameSize, kFrameSize}; }

void AniIcon::paintEvent(QPaintEvent*) {
  if (frames_.empty()) return;
  QPainter painter(this);
  const QPixmap& picture = frames_[static_cast<std::size_t>(current_frame_)].picture;
  // The device-independent size divides the pixel size by the pixel ratio, so the picture is
  // centred in logical units.
  const QSize size = picture.deviceIndependentSize().toSize();
  painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, picture);
}

void AniIcon::ShowFrame(int frame) {
  current_frame_ = frame;
  // The timer interval becomes the frame's own time, so each frame stays up as long as its line
  // says.
  if (!frames_.empty()) frame_timer_.SetInterval(FrameTime(frame));
  update();
}

// Wraps around: with 3 frames, frame 2 is followed by frame 0.
void AniIcon::NextFrame() { ShowFrame((current_frame_ + 1) % FrameCount()); }

}  // namespace platform::ui
