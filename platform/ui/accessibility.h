// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform::ui {

// Tells screen readers what the program's own controls are: a form is a window (not a filler),
// a drive list is named after what it holds, a spin edit is a spin button with its value and
// bounds. Once per program, before any window.
void InstallAccessibleRoles();

}  // namespace platform::ui
