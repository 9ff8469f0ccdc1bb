// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/shorten_directory.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace platform::ui {

namespace {

struct DirectoryParts {
  QString root;  // "/", "C:\" or nothing
  QChar separator;
  QStringList names;
};

DirectoryParts SplitDirectory(const QString& directory) {
  // Only letter, colon, backslash counts as a drive: "C:\a" does, while "C:a" or "C:/a" are split
  // on '/' instead.
  const bool drive_form = directory.size() >= 3 && directory[1] == u':' && directory[2] == u'\\';
  DirectoryParts parts;
  parts.separator = drive_form ? u'\\' : u'/';
  if (drive_form) {
    parts.root = directory.left(3);
  } else if (directory.startsWith(u'/')) {
    parts.root = QStringLiteral("/");
  }
  // Empty parts from doubled or trailing separators are skipped: "/a//b/" gives the names a and b.
  parts.names = directory.mid(parts.root.size()).split(parts.separator, Qt::SkipEmptyParts);
  return parts;
}

// The directory, then ever shorter forms of it.
QStringList ShorterForms(const QString& directory) {
  const DirectoryParts parts = SplitDirectory(directory);
  const QString ellipsis = QStringLiteral("...") + parts.separator;
  const qsizetype count = parts.names.size();
  QStringList forms{directory};
  // For "/Alpha/Beta/Gamma" (3 names) this adds "/.../Beta/Gamma" and then "/.../Gamma"; stopping
  // before `count` keeps at least one name after the ellipsis.
  for (qsizetype dropped = 1; dropped < count; ++dropped) {
    forms << parts.root + ellipsis + parts.names.mid(dropped).join(parts.separator);
  }
  // This form drops the root as well, giving ".../Gamma".
  if (count >= 2) forms << ellipsis + parts.names.last();
  // A bare root such as "/" has no names, so its only form is the directory itself.
  if (count >= 1) forms << parts.names.last();
  return forms;
}

}  // namespace

QString ShortenDirectory(const QString& directory,
                         const std::function<int(const QString&)>& text_width, int width) {
  const QStringList forms = ShorterForms(directory);
  // The forms run from longest to shortest, so the first one that fits keeps the most names.
  const auto fitting = std::find_if(forms.begin(), forms.end(),
                                    [&](const QString& form) { return text_width(form) <= width; });
  // When nothing fits, the last form is returned anyway: the last name alone, or the whole
  // directory when it has no names.
  return fitting == forms.end() ? forms.last() : *fitting;
}

QString ShortenDirectory(const QString& directory, const QFontMetrics& metrics, int width) {
  return ShortenDirectory(
      directory, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
      width);
}

}  // namespace platform::ui
