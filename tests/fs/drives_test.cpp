// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fs/drives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/fs/drive_rules.h"
#include "platform/fs/path_rules.h"
#include "tests/support/table_rows.h"

namespace platform::fs {
namespace {

using Names = std::vector<std::string>;

struct DrivesCase {
  const char* name;
  // The mount points as read from the system.
  Names mount_points;
  std::string home;
  // The expected list.
  Names drives;
};

void PrintTo(const DrivesCase& row, std::ostream* out) { *out << row.name; }

class DrivesFromMountsTable : public testing::TestWithParam<DrivesCase> {};

TEST_P(DrivesFromMountsTable, KeepsWhatAUserBrowses) {
  // DrivesFromMounts is given its inputs, so the rows never touch the real mounts.
  EXPECT_EQ(DrivesFromMounts(GetParam().mount_points, GetParam().home), GetParam().drives);
}

// "/" and an absolute home always come first, then volumes sorted by path. System mounts and
// "/home" are dropped, a prefix like "/mediafake" is no parent, duplicates appear once, and an
// empty or relative home adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Drives, DrivesFromMountsTable,
    testing::Values(
        DrivesCase{"RootAndHomeAlways", {}, "/home/ann", {"/", "/home/ann"}},
        DrivesCase{"SystemMountsLeftOut",
                   {"/", "/proc", "/sys", "/dev", "/run", "/boot/efi", "/home"},
                   "/home/ann",
                   {"/", "/home/ann"}},
        DrivesCase{"VolumesInPathOrder",
                   {"/run/media/ann/DISK", "/mnt", "/media/ann/usb stick", "/mnt/backup"},
                   "/home/ann",
                   {"/", "/home/ann", "/media/ann/usb stick", "/mnt", "/mnt/backup",
                    "/run/media/ann/DISK"}},
        DrivesCase{
            "APrefixIsNotAParent", {"/mediafake", "/mntx", "/run/mediax"}, "/root", {"/", "/root"}},
        DrivesCase{"EachOnce", {"/media/cd", "/media/cd", "/"}, "/", {"/", "/media/cd"}},
        DrivesCase{"NoHome", {"/mnt/data"}, "", {"/", "/mnt/data"}},
        DrivesCase{"RelativeHomeIgnored", {}, "ann", {"/"}}),
    RowName());

struct TableCase {
  const char* name;
  // The text of a mount table; the expected mount points are the second field of each line.
  std::string table;
  Names mount_points;
};

void PrintTo(const TableCase& row, std::ostream* out) { *out << row.name; }

class MountTable : public testing::TestWithParam<TableCase> {};

TEST_P(MountTable, GivesTheMountPointsUnescaped) {
  EXPECT_EQ(MountPointsFromTable(GetParam().table), GetParam().mount_points);
}

// A backslash followed by three octal digits becomes that byte, as the rows show. A backslash
// without three digits stays as written, and blank lines or a missing final newline change
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Drives, MountTable,
    testing::Values(
        TableCase{
            "Plain", "sysfs /sys sysfs rw,nosuid 0 0\n/dev/sda1 / ext4 rw 0 0\n", {"/sys", "/"}},
        TableCase{"SpaceEscaped",
                  "/dev/sdb1 /media/ann/usb\\040stick vfat rw 0 0\n",
                  {"/media/ann/usb stick"}},
        TableCase{"TabNewlineAndBackslashEscaped",
                  "x /mnt/a\\011b\\012c\\134d ext4 rw 0 0\n",
                  {"/mnt/a\tb\nc\\d"}},
        TableCase{"ABackslashWithoutDigitsStays", "x /mnt/a\\b ext4 rw 0 0\n", {"/mnt/a\\b"}},
        TableCase{"AShortEscapeAtTheEndStays", "x /mnt/a\\04 ext4 rw 0 0\n", {"/mnt/a\\04"}},
        TableCase{"NoLastNewlineAndBlankLines", "\n\nx /mnt/z ext4 rw 0 0", {"/mnt/z"}}),
    RowName());

TEST(Drives, TheSystemsListStartsAtTheRootAndHoldsOnlyDirectories) {
  if (kNativePathStyle == PathStyle::Windows) GTEST_SKIP() << "Windows has drive letters, no root";
  // The real system: the list starts at "/", is sorted, and each entry exists as a directory.
  const Names drives = ListDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), "/");
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  for (const std::string& drive : drives) {
    EXPECT_TRUE(std::filesystem::is_directory(drive)) << drive;
  }
}

TEST(Drives, OnWindowsAreTheDriveLettersInOrder) {
  if (kNativePathStyle != PathStyle::Windows) GTEST_SKIP() << "drive letters are Windows'";
  // Each drive is three characters, a letter followed by ":\\". The list is sorted and holds
  // "c:\\" in lower case.
  const Names drives = ListDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  EXPECT_NE(std::find(drives.begin(), drives.end(), "c:\\"), drives.end());
  for (const std::string& drive : drives) {
    EXPECT_EQ(drive.size(), 3u) << drive;
    EXPECT_EQ(drive.substr(1), ":\\") << drive;
  }
}

}  // namespace
}  // namespace platform::fs
