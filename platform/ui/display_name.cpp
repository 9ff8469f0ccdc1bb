// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ui/display_name.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

namespace platform::ui {

namespace {

constexpr char16_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL, then the rest of C0
constexpr char16_t kDeletePicture = 0x2421;

bool IsC0(char16_t c) { return c < 0x20; }

// Characters that have no glyph of their own and that text layout obeys instead of drawing: a row
// would end at a separator, or show its text in another order.
bool IsInvisibleControl(char16_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

bool NeedsPicture(QChar c) {
  return IsC0(c.unicode()) || c.unicode() == 0x7F || IsInvisibleControl(c.unicode());
}

void AppendVisible(QString& shown, QChar c) {
  const char16_t code = c.unicode();
  if (IsC0(code)) {
    shown += QChar(static_cast<char16_t>(kControlPictures + code));
  } else if (code == 0x7F) {
    shown += QChar(kDeletePicture);
  } else if (IsInvisibleControl(code)) {
    shown += u'<' + QString::number(code, 16).toUpper().rightJustified(2, u'0') + u'>';
  } else {
    shown += c;
  }
}

}  // namespace

QString DisplayName(std::string_view bytes) {
  const QString decoded =
      QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (std::none_of(decoded.begin(), decoded.end(), NeedsPicture)) return decoded;
  QString shown;
  shown.reserve(decoded.size() + 8);
  for (const QChar c : decoded) AppendVisible(shown, c);
  return shown;
}

}  // namespace platform::ui
