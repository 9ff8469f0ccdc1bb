// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The file-system controls a window builds on: the drive list, the directory list, the file list,
// and the shortened directory they write into a label.
#include "platform/ui/directory_list_box.h"
#include "platform/ui/drive_combo_box.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/shorten_directory.h"
#include "platform/ui/start_directory.h"
