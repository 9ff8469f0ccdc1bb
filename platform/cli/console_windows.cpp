// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// windows.h first: shellapi.h builds on it.
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/cli/console.h"
#include "platform/fs/wide_names.h"

namespace platform::cli {
namespace {

std::atomic<bool>* stop_flag = nullptr;

// Runs on a thread of its own, which the system makes for the event.
BOOL WINAPI RequestStop(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      stop_flag->store(true);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) {
    arguments.push_back(platform::fs::NameBytesFromWide(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide[i]))));
  }
  LocalFree(wide);
  return arguments;
}

void StopOnInterrupt(std::atomic<bool>& stop) {
  stop_flag = &stop;
  SetConsoleCtrlHandler(RequestStop, TRUE);
}

// The heap is the system's own here, and is left as it is.
void KeepFreedMemory() {}

void PrepareStandardOutput(bool bytes) {
  SetConsoleOutputCP(CP_UTF8);
  if (bytes) _setmode(_fileno(stdout), _O_BINARY);
}

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

// fopen would read the path in the ANSI code page, which spells few names.
std::FILE* OpenToRead(const std::string& path) {
  const std::optional<std::u16string> wide = platform::fs::WideFromNameBytes(path);
  if (!wide) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(reinterpret_cast<const wchar_t*>(wide->c_str()), L"rb");
}

}  // namespace platform::cli
