#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a file list selects and orders names: the Windows file-search wildcards and an order by name
// that ignores letter case, for any letter.
namespace platform::fs {

// "*" any run, "?" one character, letter case ignored; "*.*" matches every name, a pattern ending
// in "." matches only names without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The patterns of a mask, in order: "a;b" gives "a" and "b".
std::vector<std::string_view> SplitMask(std::string_view mask);

// Sorts names alphabetically ignoring letter case, ties broken by bytes so the order is total.
void SortForListing(std::vector<std::string>& names);

}  // namespace platform::fs
