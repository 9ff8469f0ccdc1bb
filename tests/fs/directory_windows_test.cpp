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
#include "tests/support/table_rows.h"
#include "tests/support/temp_dir.h"

namespace platform::fs {
namespace {

using Names = std::vector<std::string>;
using WideEntries = std::map<std::wstring, std::string>;

// Turns name bytes into a std::wstring through WideFromNameBytes. Calling value() assumes every
// name given here has a wide form. wchar_t and char16_t are both 16 bits on Windows, so the
// unit-by-unit copy keeps each code unit, lone surrogates included.
std::wstring Wide(const std::string& bytes) {
  const std::u16string wide = WideFromNameBytes(bytes).value();
  return {wide.begin(), wide.end()};
}

// The reverse of Wide. It puts a wide name into failure messages and hands a wide path to
// Directory, which takes bytes.
std::string Bytes(const std::wstring& wide) {
  return NameBytesFromWide(std::u16string(wide.begin(), wide.end()));
}

// A temporary directory whose entries are made and read through the wide calls.
class WideDir {
 public:
  // Joins the temporary directory's path, made wide, to the name with a backslash. PathOf(L"*") is
  // the search pattern that Entries uses.
  std::wstring PathOf(const std::wstring& name) const { return Wide(dir_.path()) + L"\\" + name; }
  const std::string& path() const { return dir_.path(); }

  void Create(const std::wstring& name, const std::string& content) const {
    ASSERT_TRUE(TryCreate(name, content)) << Bytes(name);
  }

  // False where the file system cannot hold that name.
  bool TryCreate(const std::wstring& name, const std::string& content) const {
    // CREATE_NEW fails if the name already exists, so a fixture never overwrites another. Share
    // mode 0 keeps the file to this handle until it is closed.
    const HANDLE file = CreateFileW(PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // Any refusal gives false, not only a name the file system cannot hold. Create turns false
    // into an assertion that prints the name as bytes.
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    return true;
  }

  // Every entry, by its exact wide name, with its content ("<dir>" for a directory).
  WideEntries Entries() const {
    // A std::map keyed by std::wstring compares names code unit by code unit. Comparing with an
    // expected WideEntries therefore ignores listing order but sees letter case and every unit.
    WideEntries entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(PathOf(L"*").c_str(), &found);
    // A search that finds nothing to open gives an empty map instead of failing here.
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
      const std::wstring name = found.cFileName;
      // FindFirstFileW also reports the directory itself and its parent; leaving them out keeps
      // only the entries the test made.
      if (name == L"." || name == L"..") continue;
      // Directories compare by kind as "<dir>" and are never passed to Read.
      entries[name] = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "<dir>" : Read(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
  }

  std::string Read(const std::wstring& name) const {
    // Sharing read and write lets this open succeed while other handles with those accesses are
    // still open.
    const HANDLE file =
        CreateFileW(PathOf(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened shows up as this text in the map, so the comparison fails with
    // a readable value.
    if (file == INVALID_HANDLE_VALUE) return "<cannot open>";
    // A single read of at most 4096 bytes. The resize trims the buffer to what was read; "content"
    // leaves 7 bytes.
    std::string text(4096, '\0');
    DWORD got = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    text.resize(got);
    return text;
  }

 private:
  // The TempDir owns the directory. Its byte path is what Directory is constructed with.
  TempDir dir_;
};

// Lists `name` alone, renames it away and back, and finds it as it was.
void ExpectKeptExact(const std::wstring& name, const WideDir& dir) {
  Directory d(dir.path());
  // The listing must hold the one fixture, and its bytes must convert back to the very same wide
  // name. This shows no unit was lost between the system's name and Directory's bytes.
  const Names listed = d.List().files;
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(Wide(listed[0]), name);
  EXPECT_TRUE(d.HasEntry(listed[0]));
  // Rename gives an error only on failure, so an empty optional means success. Renaming away and
  // back proves the listed bytes reach the file in both directions.
  EXPECT_FALSE(d.Rename(listed[0], "DATA1.txt").has_value());
  EXPECT_FALSE(d.Rename("DATA1.txt", listed[0]).has_value());
  // Afterwards the fixture is found under its exact wide name with its content unchanged.
  EXPECT_EQ(dir.Entries(), (WideEntries{{name, "content"}}));
}

struct WideNameCase {
  const char* name;
  std::wstring entry;
};

// Prints only the row name, so gtest never writes the wide entry to its output.
void PrintTo(const WideNameCase& row, std::ostream* out) { *out << row.name; }

class ExactWideNameTable : public testing::TestWithParam<WideNameCase> {};

TEST_P(ExactWideNameTable, KeepsWideNamesExactFromTheListingToTheRename) {
  WideDir dir;
  dir.Create(GetParam().entry, "content");
  ExpectKeptExact(GetParam().entry, dir);
}

// The rows cover letters in the first plane and one outside it; in UTF-16 the latter takes a
// surrogate pair.
INSTANTIATE_TEST_SUITE_P(WindowsDirectory, ExactWideNameTable,
                         testing::Values(WideNameCase{"Accents", L"\u00E9t\u00E9.txt"},
                                         WideNameCase{"Cyrillic", L"\u0444\u043E\u0442\u043E.jpg"},
                                         WideNameCase{"OutsideTheFirstPlane", L"\U0001F600.png"}),
                         RowName());

// NTFS holds such names; wine's file systems, which store UTF-8, do not.
TEST(WindowsDirectory, KeepsANameWithASurrogateWithoutItsPartner) {
  // 0xD800 is a high surrogate with no low one after it, so the name is not well-formed UTF-16.
  // Its bytes must still lead back to the same units.
  const std::wstring name{L'a', wchar_t(0xD800), L'.', L't', L'x', L't'};
  WideDir dir;
  // A file system that refuses such a name makes the test skip, not fail.
  if (!dir.TryCreate(name, "content")) GTEST_SKIP() << "this file system holds no such name";
  ExpectKeptExact(name, dir);
}

struct RefusedRenameCase {
  const char* name;
  const char* from;
  const char* to;
  // The text ErrorText must give for the SystemError the rename returns.
  const char* reason;
};

void PrintTo(const RefusedRenameCase& row, std::ostream* out) { *out << row.name; }

class RefusedRenameTable : public testing::TestWithParam<RefusedRenameCase> {};

TEST_P(RefusedRenameTable, NeverReplacesAndRefusesWhatWindowsRefuses) {
  WideDir dir;
  // Two fixtures, so that one row can aim a rename at a name already taken.
  dir.Create(L"a.txt", "A");
  dir.Create(L"b.txt", "B");
  Directory d(dir.path());
  const std::optional<SystemError> error = d.Rename(GetParam().from, GetParam().to);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(ErrorText(*error), GetParam().reason);
  // Whatever the refusal, both files keep their names and contents. b.txt is never replaced, and
  // nothing new is left behind.
  EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}, {L"b.txt", "B"}}));
}

// A taken name in another letter case is refused like the exact one, as this directory ignores
// case. Device names are refused in any case and with an extension. "..\\a.txt" would leave the
// directory.
const RefusedRenameCase kRefusedRenames[] = {
    {"ATakenName", "a.txt", "b.txt", "Nom déjà existant"},
    {"ANameTakenInAnotherLetterCase", "a.txt", "B.TXT", "Nom déjà existant"},
    {"AFileGone", "gone.txt", "c.txt", "Fichier introuvable"},
    {"AWildcard", "a.txt", "a*.txt", "Nom de fichier incorrect"},
    {"ATrailingDot", "a.txt", "c.", "Nom de fichier incorrect"},
    {"ADevice", "a.txt", "CON.txt", "Nom de fichier incorrect"},
    {"ASerialPort", "a.txt", "com1.jpg", "Nom de fichier incorrect"},
    {"APrinterPort", "a.txt", "LPT3", "Nom de fichier incorrect"},
    {"BytesThatAreNoWindowsName", "a.txt", "caf\xE9.txt", "Nom de fichier incorrect"},
    {"OutOfTheDirectory", "a.txt", "..\\a.txt", "Nom de fichier incorrect"},
};

INSTANTIATE_TEST_SUITE_P(WindowsDirectory, RefusedRenameTable, testing::ValuesIn(kRefusedRenames),
                         RowName());

struct LetterCaseCase {
  const char* name;
  const char* from;
  const char* to;
};

void PrintTo(const LetterCaseCase& row, std::ostream* out) { *out << row.name; }

class LetterCaseTable : public testing::TestWithParam<LetterCaseCase> {};

TEST_P(LetterCaseTable, ChangesLetterCaseAloneThroughAFreeName) {
  const LetterCaseCase& row = GetParam();
  WideDir dir;
  dir.Create(Wide(row.from), "content");
  // A file sits on the name "~1~" plus the target. A case-only rename must pass through some other
  // free name rather than take or replace this one.
  dir.Create(L"~1~" + Wide(row.to), "a name the temporary one must not take");
  Directory d(dir.path());
  // On a directory that ignores case, from and to name the same file, yet the rename must still
  // succeed.
  EXPECT_FALSE(d.Rename(row.from, row.to).has_value());
  // Exactly two entries: the target in its new case with the content, and the blocker untouched,
  // so no temporary name is left over.
  EXPECT_EQ(dir.Entries(),
            (WideEntries{{Wide(row.to), "content"},
                         {L"~1~" + Wide(row.to), "a name the temporary one must not take"}}));
}

INSTANTIATE_TEST_SUITE_P(WindowsDirectory, LetterCaseTable,
                         testing::Values(LetterCaseCase{"FirstLetter", "a.txt", "A.txt"},
                                         LetterCaseCase{"WholeName", "IMG_0001.JPG",
                                                        "img_0001.jpg"},
                                         LetterCaseCase{"AccentedLetters", "\xC3\xA9t\xC3\xA9.txt",
                                                        "\xC3\x89T\xC3\x89.txt"}),  // été, ÉTÉ
                         RowName());

// Numbered with the prefix COM, the first nine files would be serial ports: those lines fail
// with their reason, the batch goes on, and no device is ever opened. An undo gives back the
// names a log reports, which another system may have had: the other devices, in any letter case
// and with any extension, are refused the same way.
TEST(WindowsDirectory, ABatchRefusesTargetsThatAreDevices) {
  {
    WideDir dir;
    const Names names = {"DATA1.txt", "DATA2", "DATA3.jpg", "DATA4.tar.gz", "DATA5.txt"};
    // The first four targets are devices in other cases and with extensions. PRN1.txt is no
    // device, so the fifth rename goes through.
    const Names targets = {"PRN.txt", "aux", "Nul.jpg", "NUL.tar.gz", "PRN1.txt"};
    for (const std::string& name : names) dir.Create(Wide(name), name);
    Directory d(dir.path());
    renumber::WorkLog log;
    renumber::WorkLogLines lines(log);
    // The same Directory serves both places the batch takes, and lines writes each outcome into
    // log.
    renumber::RenameFiles(names, targets, {d, d, lines});
    // Each refused line names the source and target followed by the reason, and the batch still
    // reaches the fifth file.
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(log[i], names[i] + " ==> " + targets[i] + " : échec (Nom de fichier incorrect)");
    }
    EXPECT_EQ(log[4], "DATA5.txt ==> PRN1.txt");
    // Refused files keep their names and contents; DATA5.txt alone moved, and it kept its content.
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
  // As log[9] shows, the n-th file becomes COM<n>.txt. COM1.txt to COM9.txt are therefore
  // serial-port names.
  settings.Prefix = "COM";
  renumber::WorkLog log;
  renumber::WorkLogLines lines(log);
  const Names files = d.List(renumber::FileMask(settings)).files;
  ASSERT_EQ(files.size(), 10u);
  // The listing orders digits by value, so scan2.txt comes second rather than scan10.txt.
  EXPECT_EQ(files[1], "scan2.txt") << "digits by their value";
  renumber::RenumberFiles(files, settings, {d, d, lines});
  for (int n = 1; n <= 9; ++n) {
    const std::string line = log[static_cast<std::size_t>(n - 1)];
    EXPECT_NE(line.find("Nom de fichier incorrect"), std::string::npos) << line;
  }
  EXPECT_EQ(log[9], "scan10.txt ==> COM10.txt");
  const WideEntries entries = dir.Entries();
  // Ten entries: nine scans under their old names and scan10.txt now named COM10.txt.
  EXPECT_EQ(entries.size(), 10u);
  EXPECT_TRUE(entries.contains(L"COM10.txt"));
  EXPECT_TRUE(entries.contains(L"scan1.txt"));
}

TEST(WindowsDirectory, TheJournalIsHiddenFlushedAndHeldByOneBatch) {
  WideDir dir;
  dir.Create(L"a.txt", "A");
  // A plan is the journal header followed by its body. ReadJournal must give back exactly these
  // bytes.
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  {
    Directory d(dir.path());
    // The batch lock is taken before anything is read or written, as a batch does.
    d.LockFor(JournalFile::LockKind::Batch);
    // With no journal yet, ReadJournal gives an empty optional.
    EXPECT_FALSE(d.ReadJournal().has_value());
    // WritePlan builds the text through the callback. An empty result means the plan was written.
    EXPECT_FALSE(d.WritePlan([&] { return plan; }).has_value());
    EXPECT_FALSE(d.AddRecord("more\n").has_value());
    EXPECT_EQ(d.ReadJournal(), plan + "more\n");
    const DWORD attributes = GetFileAttributesW(dir.PathOf(L".filorda-journal").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    // The listing leaves the journal out, so it is never numbered with the user's files.
    EXPECT_EQ(d.List().files, (Names{"a.txt"}));
    // Another Directory without the lock gets the refusal as text from WritePlan, an exception
    // from ReadJournal and an error from AddRecord.
    EXPECT_EQ(Directory(dir.path()).WritePlan([] { return std::string("another\n"); }),
              "Un autre lot est en cours dans ce répertoire");
    EXPECT_THROW(Directory(dir.path()).ReadJournal(), BatchRefused)
        << "no other run reads the journal a batch holds";
    EXPECT_TRUE(Directory(dir.path()).AddRecord("meanwhile\n").has_value());
    EXPECT_FALSE(d.EndBatch().has_value());
    // EndBatch removed the journal, leaving only the fixture.
    EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}}));
  }

  // A later run adds to the journal a batch cut short left, once it has read it.
  {
    Directory first(dir.path());
    // first never takes the lock or ends a batch, so its journal stays on disk as a batch cut
    // short would leave it.
    EXPECT_FALSE(first.WritePlan([&] { return plan; }).has_value());
  }
  Directory later(dir.path());
  later.LockFor(JournalFile::LockKind::Batch);
  // A batch may not append until it has read the journal already there.
  EXPECT_TRUE(later.AddRecord("before reading\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan);
  EXPECT_THROW(Directory(dir.path()).ReadJournal(), BatchRefused)
      << "the journal read is held for the batch that finishes it";
  EXPECT_FALSE(later.AddRecord("after\n").has_value());
  EXPECT_EQ(later.ReadJournal(), plan + "after\n");
  EXPECT_FALSE(later.EndBatch().has_value());
  // After EndBatch no journal remains to read.
  EXPECT_FALSE(later.ReadJournal().has_value());
}

using Kind = JournalFile::LockKind;

struct LockCase {
  const char* name;
  Kind first;
  Kind second;
  // Whether the second Directory's LockFor must throw BatchRefused.
  bool second_refused;
};

void PrintTo(const LockCase& row, std::ostream* out) { *out << row.name; }

class LockTable : public testing::TestWithParam<LockCase> {};

// The lock is the directory's, whatever path names it, and lasts as long as the Directory that
// took it: a batch holds it alone, from before its listing, dry runs share it.
TEST_P(LockTable, OneBatchAtATimeFromBeforeItsListing) {
  const LockCase& row = GetParam();
  WideDir dir;
  dir.Create(L"a.txt", "A");
  // The same directory with a trailing backslash and in upper case, so the lock must follow the
  // directory and not the path text. For example, "...\\abc" becomes "...\\ABC\\".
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
        // The message starts with the path the second Directory was given.
        EXPECT_EQ(std::string(refused.what()),
                  other_path + " : Un autre lot est en cours dans ce répertoire");
      }
    } else {
      EXPECT_NO_THROW(second.LockFor(row.second));
    }
  }
  // Both Directories were destroyed at the end of the block; a fresh batch lock succeeding shows
  // destruction releases the lock.
  EXPECT_NO_THROW(Directory(dir.path()).LockFor(Kind::Batch)) << "both let go";
}

INSTANTIATE_TEST_SUITE_P(
    WindowsDirectory, LockTable,
    testing::Values(LockCase{"TwoBatches", Kind::Batch, Kind::Batch, true},
                    LockCase{"ADryRunWhileABatchRuns", Kind::Batch, Kind::Preview, true},
                    LockCase{"ABatchWhileADryRunRuns", Kind::Preview, Kind::Batch, true},
                    LockCase{"TwoDryRuns", Kind::Preview, Kind::Preview, false}),
    RowName());

TEST(WindowsDirectory, AJournalIsWrittenOnlyUnderTheBatchsLock) {
  WideDir dir;
  dir.Create(L"a.txt", "A");
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  Directory running(dir.path());
  running.LockFor(JournalFile::LockKind::Batch);
  // unlocked never calls LockFor. While running holds the batch lock, its WritePlan is refused
  // even before any journal exists.
  Directory unlocked(dir.path());
  EXPECT_EQ(unlocked.WritePlan([&] { return plan; }),
            "Un autre lot est en cours dans ce répertoire")
      << "before the running batch wrote its journal";
  // With no journal on disk, ReadJournal gives nothing instead of throwing.
  EXPECT_FALSE(unlocked.ReadJournal().has_value());
  EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}}));
  // The lock holder can still write its plan and end its batch.
  EXPECT_FALSE(running.WritePlan([&] { return plan; }).has_value());
  EXPECT_FALSE(running.EndBatch().has_value());
}

// WSL's tools make an NTFS directory tell letter case apart; the system says so of it.
TEST(WindowsDirectory, LetterCaseIsTheFileSystems) {
  WideDir dir;
  // A fresh temporary directory ignores letter case.
  EXPECT_TRUE(Directory(dir.path()).IgnoresLetterCase());
  const std::wstring sensitive = dir.PathOf(L"sensitive");
  ASSERT_TRUE(CreateDirectoryW(sensitive.c_str(), nullptr));
  // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a directory.
  const HANDLE handle =
      CreateFileW(sensitive.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  FILE_CASE_SENSITIVE_INFO info{0x1};  // FILE_CS_FLAG_CASE_SENSITIVE_DIR
  const bool made = SetFileInformationByHandle(handle, static_cast<FILE_INFO_BY_HANDLE_CLASS>(23),
                                               &info, sizeof info);  // case info
  // The error is taken before CloseHandle, which could change it, so the skip message can print
  // it.
  const DWORD error = GetLastError();
  CloseHandle(handle);
  // IgnoresLetterCase must be the opposite of whether the flag took. The check runs before the
  // skip, so both outcomes are tested.
  EXPECT_EQ(Directory(Bytes(sensitive)).IgnoresLetterCase(), !made);
  if (!made) {
    GTEST_SKIP() << "this system cannot make a directory tell letter case apart (error " << error
                 << "): that needs NTFS, and Windows 10 1803 on with WSL";
  }
}

TEST(WindowsDirectory, AMovedDirectoryKeepsItsHandlesAndTheOldOneClosesNothing) {
  WideDir dir;
  dir.Create(L"a.txt", "A");
  // Held in an optional so the moved-from object can be destroyed explicitly.
  std::optional<Directory> first(std::in_place, dir.path());
  const std::string plan = std::string(renumber::journal::Header()) + "plan\n";
  EXPECT_FALSE(first->WritePlan([&] { return plan; }).has_value());
  // The move takes the journal handle. reset() then destroys the source, and the next AddRecord
  // shows it closed nothing.
  Directory moved(std::move(*first));
  first.reset();
  EXPECT_FALSE(moved.AddRecord("more\n").has_value());
  EXPECT_EQ(moved.List().files, (Names{"a.txt"}));
  Directory assigned(dir.path());
  // Move-assignment replaces assigned's own state. ReadJournal then still sees both the plan and
  // the record.
  assigned = std::move(moved);
  EXPECT_EQ(assigned.ReadJournal(), plan + "more\n");
  EXPECT_FALSE(assigned.EndBatch().has_value());
  EXPECT_EQ(dir.Entries(), (WideEntries{{L"a.txt", "A"}}));
}

struct UnopenedCase {
  const char* name;
  const char* entry;  // in a directory that holds file.txt alone
  ErrorKind kind;
};

void PrintTo(const UnopenedCase& row, std::ostream* out) { *out << row.name; }

class UnopenedTable : public testing::TestWithParam<UnopenedCase> {};

TEST_P(UnopenedTable, ADirectoryThatCannotBeOpenedSaysWhy) {
  WideDir dir;
  dir.Create(L"file.txt", "");
  // The entry is either missing or the fixture file.
  const std::string path = dir.path() + "\\" + GetParam().entry;
  try {
    // The constructor must throw DirectoryError, carrying the path as given and the kind of the
    // cause.
    Directory d(path);
    ADD_FAILURE() << path << " opened";
  } catch (const DirectoryError& error) {
    EXPECT_EQ(error.directory(), path);
    EXPECT_EQ(error.error().kind, GetParam().kind);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowsDirectory, UnopenedTable,
                         testing::Values(UnopenedCase{"Missing", "missing", ErrorKind::NotFound},
                                         UnopenedCase{"AFile", "file.txt",
                                                      ErrorKind::NotADirectory}),
                         RowName());

}  // namespace
}  // namespace platform::fs
