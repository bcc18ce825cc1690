// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconCount.h"

#include "icons/AnimatedCursor.h"
#include "icons/IcnsFile.h"
#include "icons/IconFormat.h"
#include "icons/IconOfFile.h"
#include "icons/XcursorFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/FileDescriptor.h"
#include "platform/win/MappedFile.h"
#include "platform/win/ModuleFormat.h"
#include "platform/win/NeResourceTable.h"
#include "platform/win/ResourceDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace glyx {

namespace {

class CountFailure : public Exception {
public:
  using Exception::Exception;
};

// The icon groups of a module of that format; raises CountFailure when the parts the count reads
// are damaged. A 16-bit module's are counted in its resource table.
int CountModuleGroups(std::span<const std::uint8_t> File, ModuleFormat Format) {
  try {
    if (Format == ModuleFormat::Ne)
      return static_cast<int>(NeResourceTable(File).CountNames(RT_GROUP_ICON));
    return static_cast<int>(ResourceDirectory::CountNames(PeHeaders(File), RT_GROUP_ICON));
  } catch (const EBadModule &e) {
    throw CountFailure(std::string("Damaged module: ") + e.what());
  }
}

// 1 for an icon or cursor file, 0 for a file that is no icon file. The directory and every
// image's place are checked against the file; raises CountFailure when they do not fit it, and
// for an icon file without images.
int CountIconFileImages(std::span<const std::uint8_t> File) {
  if (File.size() < IconFormat::FileHeaderSize)
    return 0;
  ByteReader header(File, [] { throw CountFailure("Damaged icon file: the header is short"); });
  const std::uint16_t reserved = header.U16();
  const std::uint16_t type = header.U16();
  if (reserved != 0 || (type != IconFormat::TypeIcon && type != IconFormat::TypeCursor))
    return 0;
  IconFormat::IconDirectoryWalk walk(
      File, File.size(), {.SharedBytes = true, .ZeroSizes = false},
      [](IconFormat::WalkFault Fault, std::size_t Index) {
        if (Fault == IconFormat::WalkFault::Truncated)
          throw CountFailure("Damaged icon file: the icon directory is truncated");
        throw CountFailure("Damaged icon file: image " + std::to_string(Index + 1) +
                           " lies outside the file");
      });
  if (walk.Count() == 0)
    throw CountFailure(EmptyIconFileMessage);
  walk.Entries();
  return 1;
}

// The frames of an animated cursor, each of which must be an icon or cursor file that fits its
// chunk; raises CountFailure when they or the chunks around them are damaged.
int CountAnimatedCursorFrames(std::span<const std::uint8_t> File) {
  try {
    const TAnimatedCursor animation = ReadAnimatedCursor(File);
    for (std::size_t i = 0; i < animation.Frames.size(); ++i)
      if (CountIconFileImages(animation.Frames[i]) == 0)
        throw EAnimatedCursor("frame " + std::to_string(i) + " is no icon");
    return static_cast<int>(animation.Frames.size());
  } catch (const EAnimatedCursor &e) {
    throw CountFailure(e.what());
  }
}

// The frames of an Xcursor file; raises CountFailure when its chunks are damaged.
int CountXcursorFrames(std::span<const std::uint8_t> File) {
  try {
    return static_cast<int>(TXcursorReader(File).FrameCount());
  } catch (const EXcursor &e) {
    throw CountFailure(e.what());
  }
}

// An Apple icon file is one icon when it holds any image.
int CountIcnsIcons(std::span<const std::uint8_t> File) {
  if (CountIcnsImages(File) == 0)
    throw CountFailure(EmptyIconFileMessage);
  return 1;
}

// The system's text for an error number; safe on the counting workers, unlike strerror.
TIconCount SystemError(int Error) {
  if (Error == ENOMEM)
    return {0, EOutOfMemory::Message};
  return {0, std::generic_category().message(Error)};
}

// Opens and maps the file once and counts its bytes with Count, which raises CountFailure for a
// damaged file. An empty file counts 0.
template <class Counter>
TIconCount CountMapped(const std::filesystem::path &FileName, const Counter &Count) {
  // Opened without waiting: a FIFO or a device never blocks the count.
  const FileDescriptor file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0)
    return SystemError(errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0)
    return SystemError(errno);
  if (!S_ISREG(info.st_mode))
    return {0, S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file"};
  if (info.st_size == 0) {
    // Empty, unless it is a file of the kernel's (/proc/self/mem) whose size says nothing.
    char probe = 0;
    const ssize_t read = ::read(file.Get(), &probe, 1);
    if (read < 0)
      return SystemError(errno);
    return read == 0 ? TIconCount{} : TIconCount{0, "Not a regular file: its size is not known"};
  }
  std::optional<MappedFile> mapping;
  try {
    mapping.emplace(file.Get(), static_cast<std::size_t>(info.st_size));
  } catch (const std::system_error &e) {
    return SystemError(e.code().value());
  }
  // A file that shrank while it was read gave zeros for the lost part: its count is no answer.
  const auto changed = [&]() -> std::optional<TIconCount> {
    if (mapping->Changed())
      return TIconCount{0, EFileChanged().what()};
    return std::nullopt;
  };
  try {
    const int icons = Count(mapping->Bytes());
    return changed().value_or(TIconCount{icons, {}});
  } catch (const CountFailure &e) {
    return changed().value_or(TIconCount{0, e.what()});
  } catch (const std::bad_alloc &) {
    return SystemError(ENOMEM);
  }
}

} // namespace

TIconCount CountIcons(const std::filesystem::path &FileName) {
  return CountMapped(FileName, [](std::span<const std::uint8_t> Bytes) {
    if (const ModuleFormat format = FormatOfModule(Bytes); format != ModuleFormat::None)
      return CountModuleGroups(Bytes, format);
    if (IsXcursor(Bytes))
      return CountXcursorFrames(Bytes);
    if (IsIcnsData(Bytes))
      return CountIcnsIcons(Bytes);
    return IsAnimatedCursor(Bytes) ? CountAnimatedCursorFrames(Bytes) : CountIconFileImages(Bytes);
  });
}

int CountFileIcons(const std::filesystem::path &FileName) {
  return CountIcons(FileName).Icons;
}

int CountModuleIcons(const std::filesystem::path &FileName) {
  return CountMapped(FileName,
                     [](std::span<const std::uint8_t> Bytes) {
                       const ModuleFormat format = FormatOfModule(Bytes);
                       return format != ModuleFormat::None ? CountModuleGroups(Bytes, format) : 0;
                     })
      .Icons;
}

std::string ModuleDamage(const std::filesystem::path &FileName) {
  std::string damage;
  CountMapped(FileName, [&](std::span<const std::uint8_t> Bytes) {
    if (const ModuleFormat format = FormatOfModule(Bytes); format != ModuleFormat::None) {
      try {
        CountModuleGroups(Bytes, format);
      } catch (const CountFailure &e) {
        damage = e.what();
      }
    }
    return 0;
  });
  return damage;
}

} // namespace glyx
