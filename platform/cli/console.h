// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

// The command line and the console as a program meets them on each system.
namespace platform::cli {

// The arguments after the program's name, as the bytes the program works with: on Windows the
// wide arguments the system gives, as WTF-8, so that every file name survives.
std::vector<std::string> Arguments(int argc, char** argv);

// Ctrl-C, a request to end (SIGTERM) and a terminal closed (SIGHUP) set `stop` instead of ending
// the program; a reader of standard output that goes away is a write that fails, not the end of
// the program.
void StopOnInterrupt(std::atomic<bool>& stop);

// Memory the program frees is kept for its next allocations instead of going back to the system
// at once, and comes in large pages where the system has them. A run builds a few large arrays one
// after the other (the listing, the sort keys, the new names, the plan); each would otherwise come
// as fresh small pages, which the system hands out one fault at a time, a slow step on a virtual
// machine, and go back when freed.
void KeepFreedMemory();

// Standard output written as given: UTF-8 text shown as such on a console, and, for `bytes`,
// no line end rewritten (Windows writes "\r\n" for "\n" otherwise).
void PrepareStandardOutput(bool bytes);

// True when standard output is a terminal, which shows each line as it comes; a pipe or a file
// takes the output in blocks.
bool StandardOutputIsTerminal();

// The file that an argument names, opened to read its bytes (on Windows by its wide name); null,
// with errno set, when it cannot be.
std::FILE* OpenToRead(const std::string& path);

}  // namespace platform::cli
