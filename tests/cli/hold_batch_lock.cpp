// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Another batch in a directory, for the command line tests to meet: holds the batch's lock there,
// as a batch does, until its standard input ends or it is killed.
//   hold_batch_lock DIRECTORY
// Says "held" once it holds the lock.
#include <cstdio>
#include <iostream>

#include "platform/fs/directory.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: hold_batch_lock DIRECTORY\n";
    return 2;
  }
  try {
    platform::fs::Directory directory(argv[1]);
    directory.LockFor(platform::fs::JournalFile::LockKind::Batch);
    std::cout << "held" << std::endl;
    while (std::getchar() != EOF) {
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
