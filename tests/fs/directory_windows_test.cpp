// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows directory, on the system's own calls: the fixtures are made and read with wide
// names, as another Windows program would see them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <map>

#include "platform/fs/directory.h"
#include "platform/fs/wide_names.h"
#include "renumber_core/batch.h"
#include "renumber_core/journal.h"
#include "tests/support/temp_dir.h"

namespace platform::fs {
namespace {

using Names = std::vector<std::string>;
using WideEntries = std::map<std::wstring, std::string>;

std::wstring Wide(const std::string& bytes) {
  const std::u16string wide = WideFromNameBytes(bytes).value();
  return {wide.begin(), wide.end()};
}

std::string Bytes(const std::wstring& wide) {
  return NameBytesFromWide(std::u16string(wide.begin(), wide.end()));
}

// A temporary directory whose entries are made and read through the wide calls.
class WideDir {
 public:
  std::wstring PathOf(const std::wstring& name) const { return Wide(dir_.path()) + L"\\" + name; }
  const std::string& path() const { return dir_.path(); }

  void Create(const std::wstring& name, const std::string& content) const {
    ASSERT_TRUE(TryCreate(name, content)) << Bytes(name);
  }

  // False where the file system cannot hold that name.
  bool TryCreate(const std::wstring& name, const std::string& content) const {
    const HANDLE file = CreateFileW(PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    return true;
  }

  // Every entry, by its exact wide name, with its content ("<dir>" for a directory).
  WideEntries Entries() const {
    WideEntries entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(PathOf(L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      entries[name] = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "<dir>" : Read(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
  }

  std::string Read(const std::wstring& name) const {
    const HANDLE file =
        CreateFileW(PathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<cannot open>";
    std::string text(4096, '\0');
    DWORD got = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    text.resize(got);
    return text;
  }

 private:
  TempDir dir_;
};

// Lists `name` alone, renames it away and back, and finds it as it was.
void ExpectKeptExact(const std::wstring& name, const WideDir& dir) {
  Directory d(dir.path());
  const Names listed = d.List().files;
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(Wide(listed[0]), name);
  EXPECT_TRUE(d.HasEntry(listed[0]));
  EXPECT_FALSE(d.Rename(listed[0], "DATA1.txt").has_value());
  EXPECT_FALSE(d.Rename("DATA1.txt", listed[0]).has_value());
  EXPECT_EQ(dir.Entries(), (WideEntries{{name, "content"}}));
}

TEST(WindowsDirectory, KeepsWideNamesExactFromTheListingToTheRename) {
  const struct {
    const char* why;
    std::wstring name;
  } rows[] = {
      {"accents", L"\u00E9t\u00E9.txt"},
      {"Cyrillic", L"\u0444\u043E\u0442\u043E.jpg"},
      {"outside the first plane", L"\U0001F600.png"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    WideDir dir;
    dir.Create(row.name, "content");
    ExpectKeptExact(row.name, dir);
  }
}

// NTFS holds such names; wine's file systems, which store UTF-8, do not.
TEST(WindowsDirectory, KeepsANameWithASurrogateWithoutItsPartner) {
  const std::wstring name{L'a', wchar_t(0xD800), L'.', L't', L'x', L't'};
  WideDir dir;
  if (!dir.TryCreate(name, "content")) GTEST_SKIP() << "this file system holds no such name";
  ExpectKeptExact(name, dir);
}

TEST(WindowsDirectory, NeverReplacesAndRefusesWhatWindowsRefuses) {
  const struct {
    const char* why;
    const char* from;
    const char* to;
    const char* reason;
  } rows[] = {
      {"a taken name", "a.txt", "b.txt", "Nom déjà existant"},
      {"a name taken in another letter case", "a.txt", "B.TXT", "Nom déjà existant"},
      {"a file gone", "gone.txt", "c.txt", "Fichier introuvable"},
      {"a wildcard", "a.txt", "a*.txt", "Nom de fichier incorrect"},
      {"a trailing dot", "a.txt", "c.", "Nom de fichier incorrect"},
      {"a device", "a.txt", "CON.txt", "Nom de fichier incorrect"},
      {"a serial port", "a.txt", "com1.jpg", "Nom de fichier incorrect"},
      {"a printer port", "a.txt", "LPT3", "Nom de fichier incorrect"},
      {"bytes that are no Windows name", "a.txt", "caf\xE9.txt", "Nom de fichier incorrect"},
      {"out of the directory", "a.txt", "..\\a.txt", "Nom de fichier incorrect"},
  };
  for (const auto& row : rows) {
    WideDir dir;
    dir.Create(L"a.txt", "A");
    dir.Create(L"b.txt", "B");
    Directory d(dir.path());
    const std::optional<SystemError> error = d.Rename(row.from, row.to);
    ASSERT_TRUE(error.has_value()) << row.why;
    EXPECT_EQ(ErrorText(*error), row.reason) << row.why;
    EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}, {L"b.txt", "B"}})) << row.why;
  }
}

TEST(WindowsDirectory, ChangesLetterCaseAloneThroughAFreeName) {
  const struct {
    const char* from;
    const char* to;
  } rows[] = {
      {"a.txt", "A.txt"},
      {"IMG_0001.JPG", "img_0001.jpg"},
      {"\xC3\xA9t\xC3\xA9.txt", "\xC3\x89T\xC3\x89.txt"},  // été, ÉTÉ
  };
  for (const auto& row : rows) {
    WideDir dir;
    dir.Create(Wide(row.from), "content");
    dir.Create(L"~1~" + Wide(row.to), "a name the temporary one must not take");
    Directory d(dir.path());
    EXPECT_FALSE(d.Rename(row.from, row.to).has_value()) << row.to;
    EXPECT_EQ(dir.Entries(),
              (WideEntries{{Wide(row.to), "content"},
                           {L"~1~" + Wide(row.to), "a name the temporary one must not take"}}))
        << row.to;
  }
}

// Numbered with the prefix COM, the first nine files would be serial ports: those lines fail
// with their reason, the batch goes on, and no device is ever opened. An undo gives back the
// names a log reports, which another system may have had: the other devices, in any letter case
// and with any extension, are refused the same way.
TEST(WindowsDirectory, ABatchRefusesTargetsThatAreDevices) {
  {
    WideDir dir;
    const Names names = {"DATA1.txt", "DATA2", "DATA3.jpg", "DATA4.tar.gz", "DATA5.txt"};
    const Names targets = {"PRN.txt", "aux", "Nul.jpg", "NUL.tar.gz", "PRN1.txt"};
    for (const std::string& name : names) dir.Create(Wide(name), name);
    Directory d(dir.path());
    renumber::WorkLog log;
    renumber::WorkLogLines lines(log);
    renumber::RenameFiles(names, targets, {d, d, lines});
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(log[i], names[i] + " ==> " + targets[i] + " : échec (Nom de fichier incorrect)");
    }
    EXPECT_EQ(log[4], "DATA5.txt ==> PRN1.txt");
    EXPECT_EQ(dir.Entries(), (WideEntries{{L"DATA1.txt", "DATA1.txt"},
                                          {L"DATA2", "DATA2"},
                                          {L"DATA3.jpg", "DATA3.jpg"},
                                          {L"DATA4.tar.gz", "DATA4.tar.gz"},
                                          {L"PRN1.txt", "DATA5.txt"}}));
  }
  WideDir dir;
  for (int n = 1; n <= 10; ++n) dir.Create(L"scan" + std::to_wstring(n) + L".txt", "s");
  Directory d(dir.path());
  renumber::RenumberSettings settings;
  settings.Prefix = "COM";
  renumber::WorkLog log;
  renumber::WorkLogLines lines(log);
  const Names files = d.List(renumber::FileMask(settings)).files;
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files[1], "scan2.txt") << "digits by their value";
  renumber::RenumberFiles(files, settings, {d, d, lines});
  for (int n = 1; n <= 9; ++n) {
    const std::string line = log[static_cast<std::size_t>(n - 1)];
    EXPECT_NE(line.find("Nom de fichier incorrect"), std::string::npos) << line;
  }
  EXPECT_EQ(log[9], "scan10.txt ==> COM10.txt");
  const WideEntries entries = dir.Entries();
  EXPECT_EQ(entries.size(), 10u);
  EXPECT_TRUE(entries.contains(L"COM10.txt"));
  EXPECT_TRUE(entries.contains(L"scan1.txt"));
}

TEST(WindowsDirectory, TheJournalIsHiddenFlushedAndHeldByOneBatch) {
  WideDir dir;
  dir.Create(L"a.txt", "A");
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  {
    Directory d(dir.path());
    d.LockFor(JournalFile::LockKind::Batch);
    EXPECT_FALSE(d.ReadJournal().has_value());
    EXPECT_FALSE(d.Keep([&] { return plan; }).has_value());
    EXPECT_FALSE(d.Add("more\n").has_value());
    EXPECT_EQ(d.ReadJournal(), plan + "more\n");
    const DWORD attributes = GetFileAttributesW(dir.PathOf(L".filorda-journal").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(d.List().files, (Names{"a.txt"}));
    EXPECT_EQ(Directory(dir.path()).Keep([] { return std::string("another\n"); }),
              "Un autre lot est en cours dans ce répertoire");
    EXPECT_THROW(Directory(dir.path()).ReadJournal(), BatchRefused)
        << "no other run reads the journal a batch holds";
    EXPECT_TRUE(Directory(dir.path()).Add("meanwhile\n").has_value());
    EXPECT_FALSE(d.Discard().has_value());
    EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}}));
  }

  // A later run adds to the journal a batch cut short left, once it has read it.
  {
    Directory first(dir.path());
    EXPECT_FALSE(first.Keep([&] { return plan; }).has_value());
  }
  Directory later(dir.path());
  later.LockFor(JournalFile::LockKind::Batch);
  EXPECT_TRUE(later.Add("before reading\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan);
  EXPECT_THROW(Directory(dir.path()).ReadJournal(), BatchRefused)
      << "the journal read is held for the batch that finishes it";
  EXPECT_FALSE(later.Add("after\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "after\n");
  EXPECT_FALSE(later.Discard().has_value());
  EXPECT_FALSE(later.ReadJournal().has_value());
}

// The lock is the directory's, whatever path names it, and lasts as long as the Directory that
// took it: a batch holds it alone, from before its listing, dry runs share it.
TEST(WindowsDirectory, OneBatchAtATimeFromBeforeItsListing) {
  using Kind = JournalFile::LockKind;
  const struct {
    const char* why;
    Kind first;
    Kind second;
    bool second_refused;
  } rows[] = {
      {"two batches", Kind::Batch, Kind::Batch, true},
      {"a dry run while a batch runs", Kind::Batch, Kind::Preview, true},
      {"a batch while a dry run runs", Kind::Preview, Kind::Batch, true},
      {"two dry runs", Kind::Preview, Kind::Preview, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    WideDir dir;
    dir.Create(L"a.txt", "A");
    std::string other_path = dir.path() + "\\";
    for (char& c : other_path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    {
      Directory first(dir.path());
      first.LockFor(row.first);
      Directory second(other_path);
      if (row.second_refused) {
        try {
          second.LockFor(row.second);
          ADD_FAILURE() << "the second took the lock";
        } catch (const BatchRefused& refused) {
          EXPECT_EQ(refused.cause(), BatchRefused::Cause::BatchRunning);
          EXPECT_EQ(std::string(refused.what()),
                    other_path + " : Un autre lot est en cours dans ce répertoire");
        }
      } else {
        EXPECT_NO_THROW(second.LockFor(row.second));
      }
    }
    EXPECT_NO_THROW(Directory(dir.path()).LockFor(Kind::Batch)) << "both let go";
  }
}

TEST(WindowsDirectory, AJournalIsWrittenOnlyUnderTheBatchsLock) {
  WideDir dir;
  dir.Create(L"a.txt", "A");
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  Directory running(dir.path());
  running.LockFor(JournalFile::LockKind::Batch);
  Directory unlocked(dir.path());
  EXPECT_EQ(unlocked.Keep([&] { return plan; }), "Un autre lot est en cours dans ce répertoire")
      << "before the running batch wrote its journal";
  EXPECT_FALSE(unlocked.ReadJournal().has_value());
  EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}}));
  EXPECT_FALSE(running.Keep([&] { return plan; }).has_value());
  EXPECT_FALSE(running.Discard().has_value());
}

// WSL's tools make an NTFS directory tell letter case apart; the system says so of it.
TEST(WindowsDirectory, LetterCaseIsTheFileSystems) {
  WideDir dir;
  EXPECT_TRUE(Directory(dir.path()).IgnoresLetterCase());
  const std::wstring sensitive = dir.PathOf(L"sensitive");
  ASSERT_TRUE(CreateDirectoryW(sensitive.c_str(), nullptr));
  const HANDLE handle =
      CreateFileW(sensitive.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  FILE_CASE_SENSITIVE_INFO info{0x1};  // FILE_CS_FLAG_CASE_SENSITIVE_DIR
  const bool made = SetFileInformationByHandle(handle, static_cast<FILE_INFO_BY_HANDLE_CLASS>(23),
                                               &info, sizeof info);  // case info
  const DWORD error = GetLastError();
  CloseHandle(handle);
  EXPECT_EQ(Directory(Bytes(sensitive)).IgnoresLetterCase(), !made);
  if (!made) {
    GTEST_SKIP() << "this system cannot make a directory tell letter case apart (error " << error
                 << "): that needs NTFS, and Windows 10 1803 on with WSL";
  }
}

TEST(WindowsDirectory, AMovedDirectoryKeepsItsHandlesAndTheOldOneClosesNothing) {
  WideDir dir;
  dir.Create(L"a.txt", "A");
  std::optional<Directory> first(std::in_place, dir.path());
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  EXPECT_FALSE(first->Keep([&] { return plan; }).has_value());
  Directory moved(std::move(*first));
  first.reset();
  EXPECT_FALSE(moved.Add("more\n").has_value());
  EXPECT_EQ(moved.List().files, (Names{"a.txt"}));
  Directory assigned(dir.path());
  assigned = std::move(moved);
  EXPECT_EQ(assigned.ReadJournal(), plan + "more\n");
  EXPECT_FALSE(assigned.Discard().has_value());
  EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}}));
}

TEST(WindowsDirectory, ADirectoryThatCannotBeOpenedSaysWhy) {
  WideDir dir;
  dir.Create(L"file.txt", "");
  const struct {
    std::string path;
    ErrorKind kind;
  } rows[] = {
      {dir.path() + "\\missing", ErrorKind::NotFound},
      {dir.path() + "\\file.txt", ErrorKind::NotADirectory},
  };
  for (const auto& row : rows) {
    try {
      Directory d(row.path);
      ADD_FAILURE() << row.path << " opened";
    } catch (const DirectoryError& error) {
      EXPECT_EQ(error.directory(), row.path);
      EXPECT_EQ(error.error().kind, row.kind) << row.path;
    }
  }
}

}  // namespace
}  // namespace platform::fs
