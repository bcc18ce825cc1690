// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Desktop entries (`.desktop` files) of applications, written and read by the freedesktop rules:
// string values escaped, the command line's arguments quoted and its percent signs doubled. An
// entry this program wrote carries the program it starts and the icon sizes it installed, so
// that it can be found and taken away again without touching anything else.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace glyx {

struct TDesktopEntry {
  std::string Name;
  std::string Comment;           // none when empty
  std::string Icon;              // the icon's name in the theme
  std::vector<std::string> Exec; // the command and its arguments, unquoted
  std::string Path;              // the folder it starts in
  std::string StartupWMClass;
  std::string Categories;     // "A;B;"
  std::string Program;        // the program it starts, as this program keeps it
  std::vector<int> IconSizes; // the icon sizes installed with it
};

// The keys of entries this program writes.
inline constexpr const char *ProgramKey = "X-Glyphary-Program";
inline constexpr const char *IconSizesKey = "X-Glyphary-Icon-Sizes";

// The entry's text, UTF-8.
std::string DesktopEntryText(const TDesktopEntry &Entry);

// A string value escaped: backslashes, newlines, tabs, carriage returns and a leading blank.
std::string EscapeDesktopString(std::string_view Value);
// The Exec value of a command line: each argument quoted where it holds a reserved character,
// percent signs doubled, then escaped as a string value.
std::string DesktopExecValue(const std::vector<std::string> &Arguments);

// The values of the "[Desktop Entry]" group of an entry's text, unescaped, by key (a key given
// twice keeps its first value). Lines that are not "key=value" are passed over.
std::map<std::string, std::string> ReadDesktopEntryGroup(std::string_view Text);

// Whether Text is UTF-8 as a desktop entry must hold it: well-formed, without the encoded
// surrogates that FromUtf8 lets through for UTF-16 round trips.
bool IsEntryUtf8(std::string_view Text);
// Text with every byte that does not start such a UTF-8 character replaced by U+FFFD.
std::string EntryUtf8(std::string_view Text);
// Whether the character starting Text[0] is a C0 or C1 control character or DEL.
bool StartsWithControl(std::string_view Text);
// Text from a file or the user for a Name, a Comment or a caption: UTF-8 (what is not becomes
// U+FFFD), control characters become blanks, runs of blanks one, none at either end.
std::string CleanEntryText(std::string_view Text);

// A lower-case desktop file id made from a file name without its extension: letters and digits
// kept, runs of anything else become one "-"; "program" when nothing is left.
std::string MakeDesktopId(std::string_view FileStem);

} // namespace glyx
