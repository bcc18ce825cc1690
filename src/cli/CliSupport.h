// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every glyx command shares: the error that names the file it is about, printed by main as
// "glyx: FILE: MESSAGE" with exit status 1.
#include "platform/win/WideText.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace glyx::cli {

class FileError : public std::runtime_error {
public:
  FileError(std::filesystem::path File, const std::string &Message)
      : std::runtime_error(Message), FFile(std::move(File)) {}
  const std::filesystem::path &File() const { return FFile; }

private:
  std::filesystem::path FFile;
};

// Text from outside (a file name, a page's value) as it may go to a terminal: control
// characters, which could move the cursor or retitle the window (C0, DEL and the C1 ones such as
// U+009B, a terminal's CSI), and bytes that are not UTF-8 become "\xNN" for each byte; a
// backslash is doubled, so that a name that is literally "\x0a" never reads as an escape.
inline std::string Printable(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  const auto escape = [&out](std::string_view Bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (const char c : Bytes) {
      const auto byte = static_cast<unsigned char>(c);
      out += {'\\', 'x', Hex[byte >> 4], Hex[byte & 15]};
    }
  };
  while (!Text.empty()) {
    const auto byte = static_cast<unsigned char>(Text[0]);
    const std::size_t length = byte < 0x80 ? 1 : Utf8CharLength(Text);
    if (byte == '\\')
      out += "\\\\";
    else if (length == 0)
      escape(Text.substr(0, 1));
    else if (byte < 0x20 || byte == 0x7F ||
             (byte == 0xC2 && static_cast<unsigned char>(Text[1]) < 0xA0))
      escape(Text.substr(0, length));
    else
      out += Text.substr(0, length);
    Text.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return out;
}

// Prints "glyx: FILE: MESSAGE" on the error stream.
inline void PrintFileError(const std::filesystem::path &File, const std::string &Message) {
  std::cerr << "glyx: " << Printable(File.string()) << ": " << Printable(Message) << '\n';
}

// A command that went on after errors it has already printed: main exits with status 1 without
// printing more.
class ErrorsReported : public std::runtime_error {
public:
  ErrorsReported() : std::runtime_error("errors reported") {}
};

// Runs Work and turns any error it raises into a FileError about File.
template <class Work> decltype(auto) ForFile(const std::filesystem::path &File, Work &&work) {
  try {
    return std::forward<Work>(work)();
  } catch (const FileError &) {
    throw;
  } catch (const std::bad_alloc &) {
    throw FileError(File, "Out of memory");
  } catch (const std::exception &e) {
    throw FileError(File, e.what());
  }
}

// A colour value from "#RRGGBB"; none for any other text.
inline std::optional<std::uint32_t> ParseColor(const std::string &Text) {
  if (Text.size() != 7 || Text[0] != '#' ||
      !std::all_of(Text.begin() + 1, Text.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return std::nullopt;
  const auto channel = [&](int At) {
    return static_cast<std::uint32_t>(std::stoul(Text.substr(At, 2), nullptr, 16));
  };
  // Red in the low byte, blue in the high one.
  return channel(1) | channel(3) << 8 | channel(5) << 16;
}

// The "--background #RRGGBB" option of a command that draws over a colour; Set receives the
// colour value.
inline CLI::Option *AddBackgroundOption(CLI::App &Command, const std::string &Help,
                                        std::function<void(std::uint32_t)> Set) {
  return Command
      .add_option_function<std::string>(
          "--background",
          [Set = std::move(Set)](const std::string &Text) {
            const auto color = ParseColor(Text);
            if (!color)
              throw CLI::ValidationError("--background", "expected #RRGGBB");
            Set(*color);
          },
          Help)
      ->option_text("COLOR");
}

// JSON two spaces deep, as it shows Depth spaces in: every line after the first moved right.
// Text that is not valid UTF-8 (a file name in another encoding, an unpaired surrogate of a
// resource name) shows U+FFFD instead of failing the command.
template <class Json> std::string JsonText(const Json &Value, std::size_t Depth = 0) {
  const std::string text = Value.dump(2, ' ', false, Json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    if (c == '\n')
      out.append(Depth, ' ');
  }
  return out;
}

// Prints JSON, two spaces deep.
template <class Json> void PrintJsonDocument(const Json &Document) {
  std::cout << JsonText(Document) << '\n';
}

// A JSON array printed element by element, as it shows Depth spaces in (the text a whole
// document would hold there), so that a long listing is never held whole:
//   std::cout << "{\n  \"icons\": ";
//   TJsonArrayPrinter icons(2);
//   for (...) icons.Add(entry);
//   icons.End();
//   std::cout << "\n}\n";
class TJsonArrayPrinter {
public:
  explicit TJsonArrayPrinter(std::size_t Depth) : FDepth(Depth) { std::cout << '['; }
  template <class Json> void Add(const Json &Element) {
    std::cout << (FCount++ == 0 ? "\n" : ",\n") << std::string(FDepth + 2, ' ')
              << JsonText(Element, FDepth + 2);
  }
  void End() {
    if (FCount > 0)
      std::cout << '\n' << std::string(FDepth, ' ');
    std::cout << ']';
  }

private:
  std::size_t FDepth;
  std::size_t FCount = 0;
};

} // namespace glyx::cli
