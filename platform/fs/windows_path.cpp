// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/windows_path.h"

#include <windows.h>

#include "platform/fs/wide_names.h"

namespace platform::fs {

// Copies unit by unit, since on Windows wchar_t holds one UTF-16 unit.
std::wstring AsWide(std::u16string_view text) { return {text.begin(), text.end()}; }

std::optional<std::wstring> FullPathOf(const std::string& path) {
  const std::optional<std::u16string> given = WideFromNameBytes(path);
  // Bytes that no Windows name can be, or an empty path, give nothing before the system is called.
  if (!given || given->empty()) return std::nullopt;
  const std::wstring wide = AsWide(*given);
  // With a zero-sized buffer the call returns the size needed, terminator included.
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::wstring full(length, L'\0');
  // The second call returns the length without the terminator, so the resize drops the trailing
  // NUL.
  full.resize(GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
  if (!full.starts_with(L"\\\\?\\")) {
    // A share path \\server\share becomes \\?\UNC\server\share, C:\dir becomes \\?\C:\dir, and a
    // path that already has the prefix is kept.
    full = full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
  }
  return full;
}

}  // namespace platform::fs
