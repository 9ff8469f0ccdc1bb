// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/ui/timer.h"

namespace platform::ui {

// A small looping animation of 32 x 32 frames, each shown for its own time, in stored order, while
// it is switched on; the first frame while it is off. Empty until an animation is loaded.
//
// An animation is a text file with one line per frame, "<picture> <milliseconds>", the picture (an
// SVG) named relative to the file's own folder: "frame1.svg 80".
class AniIcon final : public QWidget {
  Q_OBJECT

 public:
  // With the animation of that file, if one is given.
  explicit AniIcon(QWidget* parent = nullptr, const QString& animation = {});

  // Replaces the animation; false, with the icon left empty and a warning that names the fault,
  // when the file or one of its pictures cannot be read.
  bool Load(const QString& animation);

  bool Animate() const { return frame_timer_.Enabled(); }
  void SetAnimate(bool animate);
  int CurrentFrame() const { return current_frame_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  int FrameTime(int frame) const { return frames_[static_cast<std::size_t>(frame)].milliseconds; }

  // The timer that advances the frames, for tests to fire.
  Timer& FrameTimer() { return frame_timer_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Frame {
    QPixmap picture;
    int milliseconds;
  };

  void ShowFrame(int frame);
  void NextFrame();

  std::vector<Frame> frames_;
  int current_frame_ = 0;
  Timer frame_timer_;
};

}  // namespace platform::ui
