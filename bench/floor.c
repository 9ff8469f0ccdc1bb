// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor that the bench holds filorda-cli to: the least a program can do to give the same
// result, in plain C, with none of the program's planning, journal, checks or care for odd names.
//
//   filorda_floor list DIRECTORY     lists the files, sorts them as filorda-cli does, and prints
//                                    "old ==> new" for every one, then the summary: what
//                                    filorda-cli --dry-run prints for plain names
//   filorda_floor rename DIRECTORY   lists and sorts the same way, renames every file to its new
//                                    name with renameat2(RENAME_NOREPLACE), then syncs the
//                                    directory once; prints nothing
//
// The sort is the program's own order, in ICU's sort keys: the root collation, digits by value,
// letter case left out, the bytes breaking ties. A cheaper order (strcmp, strcasecmp) would be
// another result, and strcoll has no digits by value; sort keys are also the cheapest way to the
// order, one key per name and a memcmp per comparison.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unistd.h>

// Names and keys each in one growing buffer, so that a name costs no allocation of its own.
struct Arena {
  char* bytes;
  size_t size;
  size_t capacity;
};

static size_t Reserve(struct Arena* arena, size_t more) {
  if (arena->size + more > arena->capacity) {
    while (arena->size + more > arena->capacity) arena->capacity = 2 * arena->capacity + 4096;
    arena->bytes = realloc(arena->bytes, arena->capacity);
    if (arena->bytes == NULL) abort();
  }
  return arena->size;
}

struct File {
  uint32_t name;  // offset in the names
  uint32_t key;   // offset in the keys
  uint32_t key_length;
};

static struct Arena names, keys;
static struct File* files;
static size_t file_count, file_capacity;

static void AddFile(const UCollator* collator, const char* name) {
  const size_t length = strlen(name);
  const size_t at = Reserve(&names, length + 1);
  memcpy(names.bytes + at, name, length + 1);
  names.size += length + 1;

  UChar text[1024];
  int32_t units = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(text, 1024, &units, name, (int32_t)length, 0xFFFD, NULL, &status);
  if (U_FAILURE(status)) abort();
  const size_t key_at = Reserve(&keys, 1024);
  int32_t key_length = ucol_getSortKey(collator, text, units, (uint8_t*)keys.bytes + key_at, 1024);
  if (key_length > 1024) {
    Reserve(&keys, (size_t)key_length);
    key_length = ucol_getSortKey(collator, text, units, (uint8_t*)keys.bytes + key_at, key_length);
  }
  keys.size += (size_t)key_length;

  if (file_count == file_capacity) {
    file_capacity = 2 * file_capacity + 1024;
    files = realloc(files, file_capacity * sizeof *files);
    if (files == NULL) abort();
  }
  files[file_count++] = (struct File){(uint32_t)at, (uint32_t)key_at, (uint32_t)key_length};
}

static int ByKey(const void* a, const void* b) {
  const struct File* x = a;
  const struct File* y = b;
  const uint32_t shorter = x->key_length < y->key_length ? x->key_length : y->key_length;
  const int by_key = memcmp(keys.bytes + x->key, keys.bytes + y->key, shorter);
  if (by_key != 0) return by_key;
  if (x->key_length != y->key_length) return x->key_length < y->key_length ? -1 : 1;
  return strcmp(names.bytes + x->name, names.bytes + y->name);
}

static UCollator* ReadingOrder(void) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &status);
  ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
  if (U_FAILURE(status)) abort();
  return collator;
}

// The regular files that are not hidden, sorted.
static void ListAndSort(int directory) {
  UCollator* collator = ReadingOrder();
  DIR* dir = fdopendir(dup(directory));
  if (dir == NULL) abort();
  for (const struct dirent* entry; (entry = readdir(dir)) != NULL;) {
    if (entry->d_name[0] != '.' && entry->d_type == DT_REG) AddFile(collator, entry->d_name);
  }
  closedir(dir);
  ucol_close(collator);
  qsort(files, file_count, sizeof *files, ByKey);
}

static const char* Name(size_t i) { return names.bytes + files[i].name; }

// The prefix, the number, the old name's extension: the default settings of filorda-cli. Written
// by hand, as printf would cost more than the rest of the line.
static void NewName(size_t i, char* out) {
  const char* name = Name(i);
  const char* extension = strrchr(name, '.');
  if (extension == NULL || strpbrk(extension, ":\\") != NULL) extension = "";
  memcpy(out, "DATA", 4);
  char digits[24];
  int count = 0;
  for (size_t n = i + 1; n > 0; n /= 10) digits[count++] = (char)('0' + n % 10);
  char* at = out + 4;
  while (count > 0) *at++ = digits[--count];
  strcpy(at, extension);
}

static int List(int directory) {
  ListAndSort(directory);
  static char buffer[1 << 16];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  char new_name[1100];
  for (size_t i = 0; i < file_count; ++i) {
    NewName(i, new_name);
    fputs(Name(i), stdout);
    fputs(" ==> ", stdout);
    fputs(new_name, stdout);
    fputc('\n', stdout);
  }
  printf(
      "\n%zu opr\xC3\xA9ration(s) effectu\xC3\xA9"
      "e(s).\n",
      file_count);
  return fflush(stdout) == 0 ? 0 : 1;
}

static int Rename(int directory) {
  ListAndSort(directory);
  char new_name[1100];
  int failed = 0;
  for (size_t i = 0; i < file_count; ++i) {
    NewName(i, new_name);
    if (renameat2(directory, Name(i), directory, new_name, RENAME_NOREPLACE) != 0) failed = 1;
  }
  if (fsync(directory) != 0) failed = 1;
  return failed;
}

int main(int argc, char** argv) {
  if (argc != 3 || (strcmp(argv[1], "list") != 0 && strcmp(argv[1], "rename") != 0)) {
    fputs("Usage: filorda_floor list|rename DIRECTORY\n", stderr);
    return 2;
  }
  const int directory = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) {
    perror(argv[2]);
    return 2;
  }
  return strcmp(argv[1], "list") == 0 ? List(directory) : Rename(directory);
}
