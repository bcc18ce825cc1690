// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/registry/RegFileFormat.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/WideText.h"

#include <algorithm>
#include <stdexcept>

namespace glyx {

namespace {

// Parse requires this exact text, after trimming, as the first line that is neither blank nor a
// comment. FormatRegFile writes it first.
constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
// WriteValue breaks a byte list after every 25 bytes, using a trailing backslash that ByteList
// joins back.
constexpr std::size_t kBytesPerLine = 25;

// --- reading ---

std::u16string DecodeFile(std::span<const std::uint8_t> Bytes) {
  // FF FE marks UTF-16. The length is checked as even first, so Remaining()/2 units cover every
  // byte after the mark. The reader is started at offset 2 so the mark is skipped.
  if (Bytes.size() >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE) {
    if (Bytes.size() % 2 != 0)
      throw ERegFileDamaged("Damaged registry file: odd UTF-16 length");
    ByteReader reader(
        Bytes, [] { throw ERegFileDamaged("Damaged registry file: cut short"); }, 2);
    std::u16string text(reader.Remaining() / 2, u'\0');
    for (char16_t &c : text)
      c = static_cast<char16_t>(reader.U16());
    return text;
  }
  // A UTF-8 byte-order mark is dropped. Any other bytes, including none at all, are taken as
  // UTF-8.
  if (Bytes.size() >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
    Bytes = Bytes.subspan(3);
  auto text = FromUtf8({reinterpret_cast<const char *>(Bytes.data()), Bytes.size()});
  if (!text)
    throw ERegFileDamaged("Damaged registry file: not UTF-8 text");
  return *text;
}

// '\r' counts as blank, so lines ending in CR LF trim to the same text as lines ending in LF.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r';
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

bool StartsWithIgnoreCase(std::u16string_view s, std::u16string_view Prefix) {
  return s.size() >= Prefix.size() && EqualsIgnoreCase(s.substr(0, Prefix.size()), Prefix);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  return -1;
}

// Reads the text at the start of the lines of one file, one logical line at a time.
class RegFileParser {
public:
  RegFileParser(std::u16string_view Text, std::u16string_view RootName)
      : FText(Text), FRootName(RootName) {}

  // current stays null until the first key line, so a value before any key fails. The header is
  // checked only on the first line with content, so a text made only of blank and comment lines
  // parses as an empty hive.
  RegKey Parse() {
    RegKey root;
    RegKey *current = nullptr;
    bool headerSeen = false;
    while (NextLine()) {
      const std::u16string_view line = Trim(FLine);
      if (line.empty() || line.front() == u';')
        continue;
      if (!headerSeen) {
        if (line != kHeader)
          Fail("missing header");
        headerSeen = true;
      } else if (line.front() == u'[') {
        // CreatePath merges a key that appears in several sections, and a later value of the same
        // name replaces the earlier one. "[HKEY_CURRENT_USER]" gives an empty path, which is the
        // root itself.
        current = &root.CreatePath(KeyPath(line));
      } else if (current) {
        current->SetValue(Value(line));
      } else {
        Fail("value outside a key");
      }
    }
    return root;
  }

private:
  bool NextLine() {
    // After the last line FAt is size + 1. A text ending in '\n' yields one final empty line,
    // which Parse skips. For example, "a\n" (size 2) gives "a", then "", then stops once FAt
    // reaches 3.
    if (FAt > FText.size())
      return false;
    const std::size_t end = std::min(FText.find(u'\n', FAt), FText.size());
    FLine = FText.substr(FAt, end - FAt);
    FAt = end + 1;
    ++FLineNumber;
    return true;
  }

  // FLineNumber counts physical lines, including the continuation lines of byte lists, so the
  // message names the line where reading stopped.
  [[noreturn]] void Fail(const std::string &What) const {
    throw ERegFileDamaged("Damaged registry file, line " + std::to_string(FLineNumber) + ": " +
                          What);
  }

  std::vector<std::u16string> KeyPath(std::u16string_view Line) {
    // Line starts with '[', so it is never empty here.
    if (Line.back() != u']')
      Fail("key without closing bracket");
    std::u16string_view path = Line.substr(1, Line.size() - 2);
    // The root is matched regardless of case, and the check below then requires a backslash right
    // after it, so "[HKEY_CURRENT_USERX]" is rejected.
    if (!StartsWithIgnoreCase(path, FRootName))
      Fail("key outside " + ToUtf8(FRootName));
    path.remove_prefix(FRootName.size());
    if (!path.empty() && path.front() != u'\\')
      Fail("key outside " + ToUtf8(FRootName));
    const auto names = SplitKeyPath(path);
    // A path of only "\" splits into no names, so "[HKEY_CURRENT_USER\]" is rejected, while
    // "[HKEY_CURRENT_USER]" (an empty path) is the root.
    if (!names || (!path.empty() && names->empty()))
      Fail("invalid key name");
    if (names->size() > MaxKeyDepth)
      Fail("keys nested deeper than " + std::to_string(MaxKeyDepth) + " levels");
    return *names;
  }

  // A quoted text from Line[At] (the opening quote); At ends behind the closing quote.
  std::u16string Quoted(std::u16string_view Line, std::size_t &At) {
    std::u16string text;
    // At starts on the opening quote, which the first ++At steps over.
    for (++At; At < Line.size(); ++At) {
      const char16_t c = Line[At];
      if (c == u'"') {
        ++At;
        return text;
      }
      if (c == u'\\' && At + 1 < Line.size() && (Line[At + 1] == u'\\' || Line[At + 1] == u'"'))
        text += Line[++At];
      else
        text += c; // a lone backslash stands for itself
    }
    // Fail never returns, so no text needs to be returned after the loop.
    Fail("unterminated text");
  }

  RegValue Value(std::u16string_view Line) {
    RegValue value;
    std::size_t at = 0;
    // '@' is the default value, whose name stays empty.
    if (Line.front() == u'@')
      at = 1;
    else if (Line.front() == u'"')
      value.Name = Quoted(Line, at);
    else
      Fail("unknown line");
    // '=' must follow the closing quote or '@' directly: no blanks are allowed before it.
    if (at >= Line.size() || Line[at] != u'=')
      Fail("value without =");
    const std::u16string_view data = Trim(Line.substr(at + 1));
    if (!data.empty() && data.front() == u'"') {
      std::size_t end = 0;
      value.Type = REG_SZ;
      value.Data = RegStringData(Quoted(data, end));
      // The data was trimmed, so only non-blank text after the closing quote fails here.
      if (end != data.size())
        Fail("text after the closing quote");
    } else if (StartsWithIgnoreCase(data, u"dword:")) {
      value.Type = REG_DWORD;
      // At most 8 hex digits, so the number always fits in 32 bits.
      value.Data = RegDwordData(static_cast<std::uint32_t>(HexNumber(data.substr(6), 8)));
    } else if (StartsWithIgnoreCase(data, u"hex:")) {
      value.Type = REG_BINARY;
      value.Data = ByteList(data.substr(4));
    } else if (StartsWithIgnoreCase(data, u"hex(")) {
      const std::size_t close = data.find(u"):");
      if (close == std::u16string_view::npos)
        Fail("invalid hex type");
      // The type may have up to 8 hex digits: "hex(b):" gives type 11 (REG_QWORD), and "hex(7):"
      // gives REG_MULTI_SZ.
      value.Type = static_cast<DWORD>(HexNumber(data.substr(4, close - 4), 8));
      value.Data = ByteList(data.substr(close + 2));
    } else {
      Fail("unknown value data");
    }
    return value;
  }

  // MaxDigits is at most 8, so the result has at most 32 bits and n cannot overflow.
  std::uint64_t HexNumber(std::u16string_view Digits, std::size_t MaxDigits) {
    Digits = Trim(Digits);
    if (Digits.empty() || Digits.size() > MaxDigits)
      Fail("invalid number");
    std::uint64_t n = 0;
    for (char16_t c : Digits) {
      const int d = HexDigit(c);
      if (d < 0)
        Fail("invalid number");
      n = n * 16 + static_cast<unsigned>(d);
    }
    return n;
  }

  // "01,02,\" continued on following lines.
  std::vector<std::uint8_t> ByteList(std::u16string_view List) {
    std::u16string all(Trim(List));
    // Each trailing backslash is dropped and the next physical line, trimmed, is appended. This
    // consumes those lines from the parser, so Parse continues after them. For example, "01,02,\"
    // followed by "  03" becomes "01,02,03".
    while (!all.empty() && all.back() == u'\\') {
      all.pop_back();
      if (!NextLine())
        Fail("byte list continued past the end");
      all += Trim(FLine);
    }
    std::vector<std::uint8_t> bytes;
    std::u16string_view rest = all;
    // A blank list such as "hex:" gives no bytes, and a trailing comma ends the list. An empty
    // item, as in "01,,02", fails in HexNumber. Blanks around an item are allowed because
    // HexNumber trims it.
    while (!Trim(rest).empty()) {
      const std::size_t comma = std::min(rest.find(u','), rest.size());
      bytes.push_back(static_cast<std::uint8_t>(HexNumber(rest.substr(0, comma), 2)));
      // Without a comma the whole rest is consumed, and the clamp keeps remove_prefix within the
      // view.
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return bytes;
  }

  // These are views into text owned by ParseRegFile, so the parser must not outlive that call.
  std::u16string_view FText;
  std::u16string_view FRootName;
  std::u16string_view FLine;
  std::size_t FAt = 0;
  std::size_t FLineNumber = 0;
};

// --- writing ---

std::u16string Escaped(std::u16string_view Text) {
  // This is the reverse of Quoted: only backslash and quote get a backslash in front of them.
  std::u16string out = u"\"";
  for (char16_t c : Text) {
    if (c == u'\\' || c == u'"')
      out += u'\\';
    out += c;
  }
  return out + u'"';
}

// The text of a REG_SZ that a quoted line can hold exactly, else nullopt.
std::optional<std::u16string> QuotableText(const RegValue &Value) {
  // Only REG_SZ can be written as a quoted line; REG_EXPAND_SZ is written as hex(2). Data under 2
  // bytes cannot be quoted, because reading a quoted line always adds the terminating zero.
  if (Value.Type != REG_SZ || Value.Data.size() < 2)
    return std::nullopt;
  const auto text = RegStringFromData(Value.Data);
  // The size check requires exactly one zero, and only at the end, so the text reads back byte for
  // byte. For example, "ab\0" (6 bytes) is quoted, because 2*(2+1) = 6. "a\0b\0" (8 bytes) gives
  // "a", and 4 != 8, so it becomes hex(1). A line break could not stay on one line.
  if (!text || 2 * (text->size() + 1) != Value.Data.size() ||
      std::any_of(text->begin(), text->end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }))
    return std::nullopt;
  return text;
}

// This writes lowercase digits, most significant first, with a fixed count; bits above 4*Digits
// are dropped.
std::string Hex(std::uint64_t Value, int Digits) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = Digits - 1; i >= 0; --i)
    out += digits[(Value >> (4 * i)) & 0xF];
  return out;
}

std::string HexTypeName(DWORD Type) {
  std::string digits = Hex(Type, 8);
  // Leading zeros are removed but at least one digit always stays. For 11, "0000000b" becomes "b";
  // for 0, npos is clamped to 7 and "00000000" becomes "0".
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return "hex(" + digits + "):";
}

void WriteValue(std::string &Out, const RegValue &Value) {
  Out += Value.Name.empty() ? "@" : ToUtf8(Escaped(Value.Name));
  Out += '=';
  if (const auto text = QuotableText(Value)) {
    Out += ToUtf8(Escaped(*text));
  } else if (Value.Type == REG_DWORD && Value.Data.size() == 4) {
    ByteReader data(Value.Data, [] { throw std::logic_error("read past a checked size"); });
    Out += "dword:" + Hex(data.U32(), 8);
  } else {
    // Every type other than REG_BINARY, including REG_NONE, REG_QWORD and REG_SZ that cannot be
    // quoted, is written with its type number.
    Out += Value.Type == REG_BINARY ? "hex:" : HexTypeName(Value.Type);
    for (std::size_t i = 0; i < Value.Data.size(); ++i) {
      // After every 25 bytes the comma is followed by a backslash, a newline and a two-space
      // indent. For example, 30 bytes are written as 25 on the first line and 5 on the next.
      if (i > 0)
        Out += i % kBytesPerLine == 0 ? ",\\\n  " : ",";
      Out += Hex(Value.Data[i], 2);
    }
  }
  Out += '\n';
}

// The key's line and its values. The root has a line only when it holds values.
void WriteKey(std::string &Out, const RegKey &Key, const std::string &Path, bool IsRoot) {
  if (IsRoot && Key.Values().empty())
    return;
  // Each key section is preceded by a blank line.
  Out += "\n[" + Path + "]\n";
  for (const auto &value : Key.Values())
    WriteValue(Out, value);
}

} // namespace

RegKey ParseRegFile(std::span<const std::uint8_t> Bytes, std::u16string_view RootName) {
  // text lives until Parse returns, which the parser's views require.
  const std::u16string text = DecodeFile(Bytes);
  return RegFileParser(text, RootName).Parse();
}

std::string FormatRegFile(const RegKey &Root, std::u16string_view RootName) {
  std::string out = ToUtf8(kHeader) + "\n";
  std::string path = ToUtf8(RootName);
  WriteKey(out, Root, path, true);
  // Depth first, each key before its sub-keys, with a stack of the keys on the way down rather
  // than a call per level.
  struct Level {
    RegKey::SubKeyMap::const_iterator Next, End;
    std::size_t PathLength; // of the key whose sub-keys these are
  };
  // Sub-keys are iterated in folded-name order, so the file lists keys sorted without regard to
  // case.
  std::vector<Level> levels{{Root.SubKeys().begin(), Root.SubKeys().end(), path.size()}};
  while (!levels.empty()) {
    // level is not used after the push_back below, which may reallocate the vector.
    Level &level = levels.back();
    if (level.Next == level.End) {
      levels.pop_back();
      continue;
    }
    // The iterator advances before the descent, so once the children are done the parent resumes
    // at its next sibling.
    const RegKey &key = (level.Next++)->second;
    // The shared buffer is cut back to the parent's path before this key's name is added. For
    // example, "HKEY_CURRENT_USER\A" plus "\B" gives "HKEY_CURRENT_USER\A\B".
    path.resize(level.PathLength);
    path += '\\' + ToUtf8(key.Name());
    // A key without values is implied by the path of any sub-key, so only empty leaves need a
    // line of their own: a deep chain of keys then costs one line, not one per level.
    if (!key.Values().empty() || key.SubKeys().empty())
      WriteKey(out, key, path, false);
    // A key without sub-keys is pushed too; its empty level is popped on the next turn.
    levels.push_back({key.SubKeys().begin(), key.SubKeys().end(), path.size()});
  }
  return out;
}

} // namespace glyx
