// SPDX-FileCopyrightText: 2026 The Filorda developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "renumber_core/naming.h"

// How a file list selects and orders names: its mask, and the order in which people read names.
// Names are bytes; a byte that is not part of valid UTF-8 stands for itself, so such names are
// matched, folded and ordered too.
namespace platform::fs {

// A name that starts with a dot is hidden: no listing shows it.
bool IsHiddenName(std::string_view name);

// True when the mask selects the name: every name, or one that ends in the mask's ending, letter
// case ignored.
bool MatchesMask(std::string_view name, const renumber::Mask& mask);

// The name with every letter case-folded, so that two spellings of one name that differ only in
// letter case give the same text: Unicode's folding, and on Windows the system's upper case, as
// its file systems compare names. Bytes that are not UTF-8 are kept as they are.
std::string CaseFolded(std::string_view name);

// Sorts names as people read them, the same on every machine whatever its locale: a run of digits
// by its value (scan2 before scan10), an accented letter beside its base letter, letter case
// ignored; ties broken by bytes, so that the order is total. ICU's root order, and on Windows the
// system's own, which places punctuation marks among themselves its own way.
void SortForListing(std::vector<std::string>& names);

}  // namespace platform::fs
