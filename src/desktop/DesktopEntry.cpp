// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/DesktopEntry.h"

#include "platform/win/WideText.h"

#include <algorithm>
#include <cstdint>

namespace glyx {

namespace {

// Characters that make an Exec argument need quotes.
constexpr std::string_view ReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters that need a backslash inside a quoted Exec argument.
constexpr std::string_view EscapedInQuotes = "\"`$\\";

std::string QuoteExecArgument(std::string_view Argument) {
  std::string out;
  const bool quoted =
      Argument.empty() || Argument.find_first_of(ReservedInExec) != std::string_view::npos;
  if (quoted)
    out += '"';
  for (const char c : Argument) {
    if (quoted && EscapedInQuotes.find(c) != std::string_view::npos)
      out += '\\';
    out += c;
    if (c == '%')
      out += '%'; // not a field code
  }
  if (quoted)
    out += '"';
  return out;
}

std::string_view Trim(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  // All-blank text was handled above, so here the last non-blank lies at or after first, and the
  // length is at least one.
  return Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

std::string UnescapeDesktopString(std::string_view Value) {
  std::string out;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (Value[i] != '\\' || i + 1 == Value.size()) {
      out += Value[i];
      continue;
    }
    switch (const char next = Value[++i]) {
    case 's':
      out += ' ';
      break;
    case 'n':
      out += '\n';
      break;
    case 't':
      out += '\t';
      break;
    case 'r':
      out += '\r';
      break;
    case '\\':
      out += '\\';
      break;
    default:
      // Other escapes, such as \;, keep their backslash, because list and Exec values give them
      // meaning only after this step.
      out += '\\', out += next; // left for the list or Exec rules
    }
  }
  return out;
}

} // namespace

std::string EscapeDesktopString(std::string_view Value) {
  std::string out;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    switch (const char c = Value[i]) {
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\r':
      out += "\\r";
      break;
    case ' ':
      // Only a blank at the start is escaped, since readers trim blanks around the value; blanks
      // within it are kept.
      out += i == 0 ? "\\s" : " ";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string DesktopExecValue(const std::vector<std::string> &Arguments) {
  std::string line;
  for (const std::string &argument : Arguments) {
    if (!line.empty())
      line += ' ';
    line += QuoteExecArgument(argument);
  }
  // Quoting comes first and string escaping second, because a reader undoes them in the other
  // order. A backslash inside quotes is therefore doubled twice: the argument x\y z ends up as
  // "x\\\\y z".
  return EscapeDesktopString(line);
}

std::string DesktopEntryText(const TDesktopEntry &Entry) {
  std::string text = "[Desktop Entry]\nType=Application\n";
  const auto add = [&](std::string_view Key, const std::string &Value) {
    // Empty values are left out, so an entry without a comment has no Comment key at all.
    if (!Value.empty())
      text.append(Key).append("=").append(Value).append("\n");
  };
  add("Name", EscapeDesktopString(Entry.Name));
  add("Comment", EscapeDesktopString(Entry.Comment));
  add("Icon", EscapeDesktopString(Entry.Icon));
  add("Exec", DesktopExecValue(Entry.Exec));
  add("Path", EscapeDesktopString(Entry.Path));
  add("StartupWMClass", EscapeDesktopString(Entry.StartupWMClass));
  // Categories are written unescaped, as given in the "A;B;" form.
  add("Categories", Entry.Categories);
  add(ProgramKey, EscapeDesktopString(Entry.Program));
  std::string sizes;
  for (const int size : Entry.IconSizes)
    sizes += std::to_string(size) + ";";
  add(IconSizesKey, sizes);
  return text;
}

std::map<std::string, std::string> ReadDesktopEntryGroup(std::string_view Text) {
  std::map<std::string, std::string> values;
  bool inGroup = false;
  while (!Text.empty()) {
    // When the last line lacks a newline, end is the text's size and the whole rest is taken.
    const auto end = std::min(Text.find('\n'), Text.size());
    std::string_view line = Text.substr(0, end);
    Text.remove_prefix(std::min(end + 1, Text.size()));
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      // Any header ends the group before it, so keys of later groups, such as actions, are not
      // taken.
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (!inGroup || line.empty() || line.front() == '#' || equals == std::string_view::npos)
      continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (!key.empty())
      values.try_emplace(std::string(key), UnescapeDesktopString(Trim(line.substr(equals + 1))));
  }
  return values;
}

bool IsEntryUtf8(std::string_view Text) {
  for (std::size_t length; !Text.empty(); Text.remove_prefix(length))
    if ((length = Utf8CharLength(Text)) == 0)
      return false;
  return true;
}

std::string EntryUtf8(std::string_view Text) {
  std::string out;
  while (!Text.empty()) {
    const std::size_t length = Utf8CharLength(Text);
    out.append(length ? Text.substr(0, length) : "\xEF\xBF\xBD");
    // After a bad byte only that byte is skipped, so a valid character right behind it is kept.
    Text.remove_prefix(length ? length : 1);
  }
  return out;
}

bool StartsWithControl(std::string_view Text) {
  const auto first = static_cast<unsigned char>(Text[0]);
  // C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F. Text must not be empty.
  return first < 0x20 || first == 0x7F ||
         (first == 0xC2 && Text.size() > 1 && static_cast<unsigned char>(Text[1]) < 0xA0);
}

std::string CleanEntryText(std::string_view Text) {
  const std::string text = EntryUtf8(Text);
  std::string out;
  // The walk goes byte by byte. Continuation bytes of multibyte characters are copied one at a
  // time, since none is below 0x20, DEL or C2.
  for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(1)) {
    if (StartsWithControl(rest)) {
      if (static_cast<unsigned char>(rest[0]) == 0xC2)
        rest.remove_prefix(1); // the control's second byte
      if (!out.empty() && out.back() != ' ')
        out += ' ';
    } else if (rest[0] != ' ' || (!out.empty() && out.back() != ' ')) {
      out += rest[0];
    }
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

std::string MakeDesktopId(std::string_view FileStem) {
  std::string id;
  for (const char c : FileStem) {
    // Lower-case letters and digits are kept, and capitals are lowered. Anything else, including
    // the bytes of non-ASCII characters, becomes one "-" between kept characters, so "My App 2.0"
    // gives "my-app-2-0".
    const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (letter || (c >= 'A' && c <= 'Z'))
      id += letter ? c : static_cast<char>(c - 'A' + 'a');
    else if (!id.empty() && id.back() != '-')
      id += '-';
  }
  while (!id.empty() && id.back() == '-')
    id.pop_back();
  return id.empty() ? "program" : id;
}

} // namespace glyx
