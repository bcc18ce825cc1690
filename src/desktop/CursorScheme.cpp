// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/CursorScheme.h"

#include "desktop/SmallTextFile.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// Strings may name strings; a few rounds are all real installers use.
constexpr int MaxExpansionDepth = 8;
// The most text expansion makes for one value, and for the whole file.
constexpr std::size_t MaxExpandedValue = 64 * 1024;
// FSpent counts every character visited over all Expand calls on one expander, so this caps the
// work for a whole INF, while MaxExpandedValue caps each result alone.
constexpr std::size_t ExpansionBudget = 4 * 1024 * 1024;
// The most entries of one folder looked at when a file is looked up or mapped by name.
constexpr std::size_t MaxFolderEntries = 10000;

std::string Lower(std::string_view Text) {
  std::string out(Text);
  for (char &c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Also drops the '\r' of CRLF lines; all-blank text gives an empty string.
std::string Trim(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  return std::string(Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1));
}

// INF files come as UTF-16 with a byte-order mark or as 8-bit text; both become UTF-8.
std::string DecodeInf(const std::string &Bytes) {
  if (Bytes.size() >= 2 && static_cast<unsigned char>(Bytes[0]) == 0xFF &&
      static_cast<unsigned char>(Bytes[1]) == 0xFE) {
    std::string out;
    // Reads little-endian pairs after the two-byte mark, and an odd last byte is left out. Each
    // unit becomes one to three UTF-8 bytes; for example, 0x00E9 gives 0xC3 0xA9.
    for (std::size_t i = 2; i + 1 < Bytes.size(); i += 2) {
      const unsigned c = static_cast<unsigned char>(Bytes[i]) |
                         static_cast<unsigned>(static_cast<unsigned char>(Bytes[i + 1])) << 8;
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c >= 0xD800 && c < 0xE000) {
        out += '?'; // surrogates never name a file of a theme
      } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
  // Only a UTF-8 mark is removed; 8-bit text in any other code page keeps its bytes unchanged.
  if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0)
    return Bytes.substr(3);
  return Bytes;
}

// Where Find lies in Text outside double quotes; npos when nowhere.
std::size_t FindOutsideQuotes(std::string_view Text, char Find) {
  // In x="a;b" ;note, the first ';' is inside quotes and skipped, and the second one is found.
  bool quoted = false;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '"')
      quoted = !quoted;
    else if (Text[i] == Find && !quoted)
      return i;
  }
  return std::string_view::npos;
}

// The comma-separated fields of a line, each trimmed and unquoted ("" in quotes is a quote).
std::vector<std::string> SplitFields(std::string_view Line) {
  // Quotes are dropped, commas inside them are kept, and trimming comes after unquoting. So ' "a,
  // b" , c' gives "a, b" and "c"; empty text still gives one empty field, and "a,,b" gives three.
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < Line.size(); ++i) {
    const char c = Line[i];
    if (c == '"') {
      if (quoted && i + 1 < Line.size() && Line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.push_back(Trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(Trim(field));
  return fields;
}

// Text keeps the trimmed line with its quotes, because AddReg entries have no key and are split
// into fields anew from it.
struct InfLine {
  std::string Key; // lower case; empty for a line without "="
  std::string Value;
  std::string Text; // the whole line
};

// Sections by their lower-case names; a section named twice holds the lines of both.
using InfSections = std::map<std::string, std::vector<InfLine>>;

// Lines before the first header are skipped. A ';' comment is cut only outside quotes, so a ';' in
// a quoted path survives. Text after a header's ']' is ignored. The section pointer stays valid
// because inserting into a std::map never moves existing elements.
InfSections ParseInf(const std::string &Text) {
  InfSections sections;
  std::vector<InfLine> *section = nullptr;
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t end = Text.find('\n', at);
    if (end == std::string::npos)
      end = Text.size();
    std::string_view line(Text.data() + at, end - at);
    at = end + 1;
    line = line.substr(0, FindOutsideQuotes(line, ';'));
    const std::string trimmed = Trim(line);
    if (trimmed.empty())
      continue;
    if (trimmed.front() == '[' && trimmed.find(']') != std::string::npos) {
      section = &sections[Lower(Trim(trimmed.substr(1, trimmed.find(']') - 1)))];
      continue;
    }
    if (!section)
      continue;
    const std::size_t equals = FindOutsideQuotes(trimmed, '=');
    if (equals == std::string::npos)
      section->push_back({{}, trimmed, trimmed});
    else
      section->push_back(
          {Lower(Trim(trimmed.substr(0, equals))), Trim(trimmed.substr(equals + 1)), trimmed});
  }
  return sections;
}

// %name% replaced by the value of [Strings] (case-insensitive names, the first of a name
// counts); %% is a percent sign; names without a string (%10%, the Windows folder) stay.
class StringExpander {
public:
  // Each value is unquoted and cut at its first comma outside quotes: Name = "My, Theme" gives My,
  // Theme, but Name = a, b gives a. emplace leaves an existing key alone, which is how the first
  // of a name wins.
  explicit StringExpander(const InfSections &Sections) {
    if (const auto strings = Sections.find("strings"); strings != Sections.end())
      for (const InfLine &line : strings->second)
        if (!line.Key.empty()) {
          const auto fields = SplitFields(line.Value);
          FStrings.emplace(line.Key, fields.empty() ? std::string() : fields.front());
        }
  }

  std::string Expand(std::string_view Text) {
    std::string out;
    Append(out, Text, 0);
    return out;
  }
  bool Stopped() const { return FStopped; }

private:
  // "%%" gives "%". "%10%\Cursors" keeps "%10%", since 10 is no string. A lone '%' with no second
  // one is copied as it is. With A = "%A%", the recursion reaches depth 8, sets FStopped and adds
  // nothing, so "%A%" expands to an empty string.
  void Append(std::string &Out, std::string_view Text, int Depth) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
      if (Out.size() >= MaxExpandedValue || FSpent >= ExpansionBudget) {
        FStopped = true;
        return;
      }
      ++FSpent;
      const std::size_t close = Text[i] == '%' ? Text.find('%', i + 1) : std::string_view::npos;
      if (close == std::string_view::npos) {
        Out += Text[i];
        continue;
      }
      const std::string_view name = Text.substr(i + 1, close - i - 1);
      // i jumps to the closing '%', so a replaced value is expanded only by the recursive call and
      // never rescanned at this level.
      i = close;
      const auto value = name.empty() ? FStrings.end() : FStrings.find(Lower(name));
      if (name.empty()) {
        Out += '%';
      } else if (value == FStrings.end()) {
        Out += '%';
        Out += name;
        Out += '%';
      } else if (Depth >= MaxExpansionDepth) {
        FStopped = true;
      } else {
        Append(Out, value->second, Depth + 1);
      }
    }
  }

  std::map<std::string, std::string> FStrings;
  std::size_t FSpent = 0;
  // Once set, FStopped stays set for the life of the expander, so ReadSchemeInfText checks it once
  // after all expansions.
  bool FStopped = false;
};

bool IsCursorFile(const fs::path &File) {
  const std::string extension = Lower(File.extension().string());
  return extension == ".cur" || extension == ".ani";
}

// The entries of Folder, at most MaxFolderEntries, sorted by name.
std::vector<fs::path> FolderEntries(const fs::path &Folder) {
  // An unreadable folder gives whatever was gathered before the error, possibly nothing. The cap
  // is applied in the system's listing order, before sorting. Sorting then fixes the order later
  // code sees, and that order decides ties by name.
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(Folder, error), end; !error && it != end; it.increment(error)) {
    if (entries.size() == MaxFolderEntries)
      break;
    entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Whether Path, after links, lies inside Folder.
bool Inside(const fs::path &Path, const fs::path &Folder) {
  // Components are compared one by one, not as text, so /t/ab/x.cur is not inside /t/a.
  // weakly_canonical resolves links in the part of each path that exists.
  std::error_code error;
  const fs::path real = fs::weakly_canonical(Path, error);
  const fs::path root = fs::weakly_canonical(Folder, error);
  if (error)
    return false;
  const auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return rootEnd == root.end();
}

// A regular file that lies inside Folder also after links.
bool IsThemeFile(const fs::path &File, const fs::path &Folder) {
  std::error_code error;
  return fs::is_regular_file(File, error) && Inside(File, Folder);
}

// Components under Folder found without regard to case (the exact name first); the file found
// when it is a regular file inside Folder.
std::optional<fs::path> LookUp(const fs::path &Folder, const std::vector<std::string> &Parts) {
  // Each part is first tried as written, using symlink_status so that a link counts. Failing that,
  // it is matched case-blind against the sorted entries, where the first hit wins: of "Arrow.cur"
  // and "arrow.CUR", byte order picks "Arrow.cur". Only the final path is checked to be a regular
  // file inside Folder.
  fs::path at = Folder;
  for (const std::string &part : Parts) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(at / part, error))) {
      at /= part;
      continue;
    }
    const std::string lower = Lower(part);
    const auto entries = FolderEntries(at);
    const auto match = std::find_if(entries.begin(), entries.end(), [&](const fs::path &Entry) {
      return Lower(Entry.filename().string()) == lower;
    });
    if (match == entries.end())
      return std::nullopt;
    at = *match;
  }
  if (!IsThemeFile(at, Folder))
    return std::nullopt;
  return at;
}

// A path of the scheme (a Windows path into the Windows folder) found in the theme folder: by
// the longest tail of it there is, down to its file name. Parts before a ".." and a drive or
// %folder% at the start are never looked at.
std::optional<fs::path> FindSchemeFile(const fs::path &Folder, const std::string &Path) {
  // Both slashes split, and the appended '\' flushes the last part. '..' drops every part so far.
  // Any part holding ':' or wrapped in '%' is dropped wherever it stands. Tails are tried longest
  // first: "%10%\Cursors\Dark\Arrow.cur" tries Cursors/Dark/Arrow.cur, then Dark/Arrow.cur, then
  // Arrow.cur.
  std::vector<std::string> parts;
  std::string part;
  for (const char c : Path + "\\") {
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    part = Trim(part);
    if (part == "..")
      parts.clear();
    else if (!part.empty() && part != "." && part.find(':') == std::string::npos &&
             !(part.front() == '%' && part.back() == '%'))
      parts.push_back(part);
    part.clear();
  }
  for (std::size_t first = 0; first < parts.size(); ++first)
    if (const auto found =
            LookUp(Folder, std::vector<std::string>(parts.begin() + long(first), parts.end())))
      return found;
  return std::nullopt;
}

// How well a file name names a role: 0 exactly, 1 as a variant ("arrow_v2", "busy2"), none.
std::optional<std::pair<int, int>> RoleOfFileName(const fs::path &File) {
  // Joins of the first count words are tried from all words down to one. Rank 0 needs every word
  // and an exact match. "Arrow_v2" fails as "arrowv2" and "arrowv", then gives Normal Select at
  // rank 1 from "arrow". "v2_arrow" gives nothing, because only leading words are tried.
  const std::string stem = File.stem().string();
  std::vector<std::string> words;
  std::string word;
  for (const char c : stem + " ") {
    if (c == '_' || c == '-' || c == '.' || c == ' ' || c == '(' || c == ')') {
      if (!word.empty())
        words.push_back(Lower(word));
      word.clear();
    } else {
      word += c;
    }
  }
  const auto roleOf = [](const std::string &Folded) -> std::optional<int> {
    for (int role = 0; role < CursorRoleCount; ++role)
      for (const std::string_view name : CursorRoles()[std::size_t(role)].FileNames)
        if (Folded == name)
          return role;
    return std::nullopt;
  };
  for (std::size_t count = words.size(); count > 0; --count) {
    std::string folded;
    for (std::size_t i = 0; i < count; ++i)
      folded += words[i];
    const int rank = count == words.size() ? 0 : 1;
    if (const auto role = roleOf(folded))
      return std::pair{*role, rank};
    // An all-digit join such as "2" gives npos and is not cut; "busy2" is cut to "busy".
    const std::size_t digits = folded.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < folded.size())
      if (const auto role = roleOf(folded.substr(0, digits + 1)))
        return std::pair{*role, 1};
  }
  return std::nullopt;
}

std::string RoleTitle(int Role) {
  return std::string(CursorRoles()[std::size_t(Role)].Title);
}

// Places the folder's cursor files by name into the roles Scheme has not filled. For a scheme
// of an INF each role so filled is noted, else each file that could not be placed.
void PlaceByNames(TCursorScheme &Scheme, bool FromInf) {
  // best holds each role's rank and file so far. A later file takes a slot only with a strictly
  // lower rank, so "arrow.cur" beats "arrow_v2.cur" in either order, while of "busy2.ani" and
  // "busy3.ani" the first by name stays. Each loser goes into unplaced with its role, for the
  // notes.
  std::array<std::optional<std::pair<int, fs::path>>, CursorRoleCount> best;
  std::vector<std::pair<fs::path, std::optional<int>>> unplaced;
  for (const fs::path &file : FolderEntries(Scheme.Folder)) {
    if (!IsCursorFile(file) || !IsThemeFile(file, Scheme.Folder))
      continue;
    const auto role = RoleOfFileName(file);
    if (!role) {
      unplaced.emplace_back(file, std::nullopt);
      continue;
    }
    auto &slot = best[std::size_t(role->first)];
    if (slot && role->second >= slot->first) {
      unplaced.emplace_back(file, role->first);
      continue;
    }
    if (slot)
      unplaced.emplace_back(slot->second, role->first);
    slot = std::pair{role->second, file};
  }
  // Only roles still empty are filled, so files the INF names come before any found by name.
  for (int role = 0; role < CursorRoleCount; ++role) {
    const auto &slot = best[std::size_t(role)];
    if (!slot || !Scheme.Files[std::size_t(role)].empty())
      continue;
    Scheme.Files[std::size_t(role)] = slot->second;
    if (FromInf)
      Scheme.Notes.push_back(RoleTitle(role) + ": not in the INF; " +
                             slot->second.filename().string() + " by its name");
  }
  if (FromInf)
    return;
  // A folder scheme starts empty, so Files of a role here is its winner, giving for example
  // "arrow_v2.cur: Normal Select is arrow.cur (use --map ROLE=FILE)".
  for (const auto &[file, role] : unplaced)
    Scheme.Notes.push_back(
        file.filename().string() + ": " +
        (role ? RoleTitle(*role) + " is " + Scheme.Files[std::size_t(*role)].filename().string()
              : std::string("no role by its name")) +
        " (use --map ROLE=FILE)");
}

void NoteMissing(TCursorScheme &Scheme) {
  for (int role = 0; role < CursorRoleCount; ++role)
    if (Scheme.Files[std::size_t(role)].empty())
      Scheme.Notes.push_back(RoleTitle(role) + ": missing; the desktop's own cursor shows");
}

bool EndsWith(const std::string &Text, const std::string &End) {
  return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

bool IsUserOrMachineRoot(const std::string &Root) {
  const std::string root = Lower(Root);
  return root == "hkcu" || root == "hkey_current_user" || root == "hklm" ||
         root == "hkey_local_machine";
}

} // namespace

// A bare file name has an empty parent path, so "." becomes the theme folder.
TCursorScheme ReadSchemeInf(const fs::path &Inf) {
  std::error_code error;
  if (!fs::is_regular_file(Inf, error))
    throw Exception(fs::exists(Inf, error) ? "Not a regular file" : "No such file");
  if (fs::file_size(Inf, error) > MaxSchemeInfBytes)
    throw Exception("The INF file is larger than " + std::to_string(MaxSchemeInfBytes >> 20) +
                    " MB");
  const auto bytes = ReadSmallTextFile(Inf, MaxSchemeInfBytes);
  if (!bytes)
    throw Exception("The INF file cannot be read");
  return ReadSchemeInfText(*bytes, Inf.parent_path().empty() ? fs::path(".") : Inf.parent_path());
}

// Each AddReg value of [DefaultInstall] names sections, and each section is read once however
// often it is named. An entry needs at least five fields and an HKCU or HKLM root. Its data from
// field 4 on is joined again with commas, because SplitFields cut it at every comma outside
// quotes.
TCursorScheme ReadSchemeInfText(const std::string &Bytes, const fs::path &Folder) {
  const InfSections sections = ParseInf(DecodeInf(Bytes));
  StringExpander strings(sections);

  TCursorScheme scheme;
  scheme.Folder = Folder;
  std::vector<std::string> paths;
  std::array<std::string, CursorRoleCount> current; // from "Control Panel\Cursors"
  int schemes = 0;
  std::set<std::string> read;
  const auto install = sections.find("defaultinstall");
  if (install == sections.end())
    scheme.Notes.push_back("The INF has no [DefaultInstall] section");
  for (const InfLine &line : install != sections.end() ? install->second : std::vector<InfLine>{})
    if (line.Key == "addreg")
      for (const std::string &name : SplitFields(strings.Expand(line.Value))) {
        const auto section = sections.find(Lower(name));
        if (section == sections.end() || !read.insert(section->first).second)
          continue;
        for (const InfLine &entry : section->second) {
          std::vector<std::string> fields = SplitFields(entry.Text);
          if (fields.size() < 5 || !IsUserOrMachineRoot(fields[0]))
            continue;
          std::string key = Lower(strings.Expand(fields[1]));
          std::replace(key.begin(), key.end(), '/', '\\');
          std::string value = fields[4];
          for (std::size_t i = 5; i < fields.size(); ++i)
            value += "," + fields[i];
          // The scheme's data is expanded before it is split, so one string may hold several
          // paths, and position i goes to role i. Later scheme entries are only counted.
          if (EndsWith(key, "control panel\\cursors\\schemes")) {
            if (++schemes == 1) {
              scheme.Name = strings.Expand(fields[2]);
              for (const std::string &path : SplitFields(strings.Expand(value)))
                paths.push_back(path);
            }
          } else if (EndsWith(key, "control panel\\cursors")) {
            // The size test skips value names whose folded length differs from the role's Registry
            // name: "Normal Select" folds to 12 characters against the 5 of "Arrow".
            if (const auto role = CursorRoleOfName(fields[2]);
                role &&
                CursorRoles()[std::size_t(*role)].Registry.size() == FoldedName(fields[2]).size())
              current[std::size_t(*role)] = strings.Expand(value);
          }
        }
      }
  if (strings.Stopped())
    scheme.Notes.push_back("Strings of the INF expand without end; they were cut short");
  if (schemes == 0)
    scheme.Notes.push_back("The INF installs no cursor scheme");
  else if (schemes > 1)
    scheme.Notes.push_back("The INF installs " + std::to_string(schemes) +
                           " schemes; the first was read");
  if (paths.size() > CursorRoleCount)
    scheme.Notes.push_back("The scheme lists " + std::to_string(paths.size()) +
                           " files; the first 17 were read");

  for (int role = 0; role < CursorRoleCount; ++role) {
    // The scheme's list wins, and the role's own Control Panel\Cursors value is used only where
    // the list has no entry or an empty one.
    std::string path = std::size_t(role) < paths.size() ? paths[std::size_t(role)] : "";
    if (path.empty())
      path = current[std::size_t(role)];
    if (path.empty())
      continue;
    // A role whose path is not found stays empty, so PlaceByNames may still fill it from a file
    // name.
    if (const auto file = FindSchemeFile(scheme.Folder, path))
      scheme.Files[std::size_t(role)] = *file;
    else
      scheme.Notes.push_back(RoleTitle(role) + ": " + path + " is not in the theme's folder");
  }
  PlaceByNames(scheme, true);
  NoteMissing(scheme);
  return scheme;
}

TCursorScheme ReadSchemeFolder(const fs::path &Folder) {
  TCursorScheme scheme;
  scheme.Folder = Folder;
  PlaceByNames(scheme, false);
  NoteMissing(scheme);
  return scheme;
}

// A path that is not a folder is read as an INF, which raises an error when it is missing. In a
// folder, the first .inf by name is taken, and install.inf in any case replaces it: of a.inf,
// install.inf and z.inf the choice is install.inf; of b.inf and c.inf it is b.inf.
TCursorScheme ReadCursorScheme(const fs::path &Source) {
  std::error_code error;
  if (!fs::is_directory(Source, error))
    return ReadSchemeInf(Source);
  std::optional<fs::path> inf;
  for (const fs::path &entry : FolderEntries(Source))
    if (Lower(entry.extension().string()) == ".inf" && fs::is_regular_file(entry, error) &&
        (!inf || Lower(entry.filename().string()) == "install.inf"))
      inf = entry;
  return inf ? ReadSchemeInf(*inf) : ReadSchemeFolder(Source);
}

} // namespace glyx
