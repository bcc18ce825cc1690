// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/WindowsCursorScheme.h"

#include "desktop/CursorImages.h"
#include "desktop/CursorRoles.h"
#include "desktop/PathError.h"
#include "icons/AnimatedCursorFile.h"
#include "icons/AnimatedCursorWriter.h"
#include "icons/KIcon.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <optional>
#include <set>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// The largest image a cursor file keeps with its hot spot.
constexpr int LargestCursorSide = 256;

// The first of the role's names that the theme has, after links; none when it has none.
std::optional<fs::path> RoleFile(const fs::path &Cursors, int Role) {
  // Tries the role's names in the order CursorRoles lists them. is_regular_file follows links, so
  // a link to a regular file counts. A broken link, a folder or a status error counts as absent.
  for (const std::string_view name : CursorRoles()[std::size_t(Role)].CursorNames) {
    std::error_code error;
    if (const fs::path file = Cursors / std::string(name); fs::is_regular_file(file, error))
      return file;
  }
  return std::nullopt;
}

// One step of the theme's cursor as a Windows cursor: at Size, or every size up to 256.
std::vector<std::uint8_t> CursorFileOf(const TKIcon &Step, int Size) {
  // Builds a fresh cursor-typed icon and serializes it. Each picture added gets a mask derived
  // from its alpha and its own hot spot, both set on the image just added (index IconCount() - 1).
  TKIcon out;
  out.SetCursor(true);
  const auto add = [&](TPngImage &Picture, TPoint HotSpot) {
    out.AddFromPng(&Picture, TKIcon::TStorage::Bitmap);
    out.MaskFromAlpha(out.IconCount() - 1);
    out.SetHotSpot(out.IconCount() - 1, HotSpot);
  };
  // With one size, the picture and hot spot come from CursorPictureForSize. With EveryCursorSize,
  // each image of the step is copied with its own hot spot, and any image wider or taller than 256
  // is skipped.
  if (Size != EveryCursorSize) {
    TCursorPicture picture = CursorPictureForSize(Step, Size);
    add(picture.Picture, picture.HotSpot);
  } else {
    for (int i = 0; i < Step.IconCount(); ++i) {
      if (std::max(Step.Widths(i), Step.Heights(i)) > LargestCursorSide)
        continue;
      TPngImage picture;
      Step.CopyToPng(i, &picture);
      add(picture, Step.HotSpot(i));
    }
  }
  TMemoryStream stream;
  out.SaveToStream(stream);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetSize()));
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), stream.GetSize());
  return bytes;
}

// The role's cursor as the bytes of a .cur or .ani file, and which of the two it is.
std::pair<std::vector<std::uint8_t>, bool> WindowsCursorOf(const fs::path &Source, int Size) {
  // TAnimatedCursorFile reads .ani and Xcursor files alike. Animated() is false only for a file
  // whose first bytes match neither format, and that case becomes an error here.
  const TAnimatedCursorFile animation(Source);
  if (!animation.Animated())
    throw Exception("Not an Xcursor file");
  const TAnimatedCursor &steps = animation.Cursor();
  TKIcon step;
  // A single-step cursor becomes a plain .cur. Otherwise each step is encoded separately with its
  // own rate, so a frame shown by three steps is encoded three times before WriteAnimatedCursor
  // wraps them into an .ani.
  if (steps.StepCount() == 1) {
    animation.LoadFrame(step, 0);
    return {CursorFileOf(step, Size), false};
  }
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::uint32_t> rates;
  for (std::size_t i = 0; i < steps.StepCount(); ++i) {
    animation.LoadFrame(step, static_cast<int>(steps.FrameOfStep(i)));
    frames.push_back(CursorFileOf(step, Size));
    rates.push_back(steps.RateOfStep(i));
  }
  return {WriteAnimatedCursor(frames, rates), true};
}

} // namespace

// The registry value lists Files in role order, each under %10%\%CUR_DIR%. The copy list names
// each file only once, because the fallback may fill several roles. Example:
// {"normal.cur","normal.cur"} gives two path entries but one line under [Scheme.Cur].
std::string WindowsSchemeInf(const std::string &Name, const std::vector<std::string> &Files) {
  std::string paths, copies;
  for (std::size_t i = 0; i < Files.size(); ++i) {
    paths += (i ? "," : "") + std::string("%10%\\%CUR_DIR%\\") + Files[i];
    if (copies.find(Files[i] + "\r\n") == std::string::npos)
      copies += Files[i] + "\r\n";
  }
  return "; A cursor scheme made by Glyphary from the cursor theme " + Name +
         ".\r\n; Right-click this file and choose Install, then pick \"" + Name +
         "\" in the mouse pointer settings.\r\n\r\n"
         "[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n"
         "[DefaultInstall]\r\nCopyFiles = Scheme.Cur\r\nAddReg = Scheme.Reg\r\n\r\n"
         "[DestinationDirs]\r\nScheme.Cur = 10,\"%CUR_DIR%\"\r\n\r\n"
         "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"" +
         paths + "\"\r\n\r\n[Scheme.Cur]\r\n" + copies + "\r\n[Strings]\r\nCUR_DIR = \"Cursors\\" +
         Name + "\"\r\nSCHEME_NAME = \"" + Name + "\"\r\n";
}

void WriteWindowsCursorScheme(const fs::path &Theme, const fs::path &Folder, int Size,
                              std::vector<std::string> &Notes,
                              const std::function<void(const fs::path &)> &OnWritten) {
  const fs::path cursors = Theme / "cursors";
  std::vector<std::string> files(CursorRoleCount);
  AboutPath(Folder, [&] { fs::create_directories(Folder); });
  for (int role = 0; role < CursorRoleCount; ++role) {
    const TCursorRole &about = CursorRoles()[std::size_t(role)];
    const auto source = RoleFile(cursors, role);
    if (!source)
      continue;
    // A role whose file cannot be converted or written is dropped on its own: the error becomes a
    // note and its slot stays empty for the fallback below. bad_alloc is rethrown so that running
    // out of memory stops the whole export.
    try {
      const auto [bytes, animated] = WindowsCursorOf(*source, Size);
      const fs::path target = Folder / (std::string(about.Key) + (animated ? ".ani" : ".cur"));
      WriteFileAtomically(
          target,
          [&data = bytes](TStream &Stream) {
            Stream.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
          },
          TFlush::WhenReplacing);
      files[std::size_t(role)] = target.filename().string();
      if (OnWritten)
        OnWritten(target);
    } catch (const std::bad_alloc &) {
      throw;
    } catch (const std::exception &e) {
      Notes.push_back(std::string(about.Title) + ": " + source->filename().string() +
                      " is left out: " + e.what());
    }
  }
  // The fallback is role 0's file, else the first role that got one. When every slot is empty, the
  // export stops here, before install.inf is written.
  const std::string fallback = !files[0].empty() ? files[0] : [&] {
    for (const std::string &file : files)
      if (!file.empty())
        return file;
    throw Exception("The theme has no cursor for any role");
  }();
  for (int role = 0; role < CursorRoleCount; ++role)
    if (files[std::size_t(role)].empty()) {
      files[std::size_t(role)] = fallback;
      Notes.push_back(std::string(CursorRoles()[std::size_t(role)].Title) +
                      ": the theme has none; the scheme uses " + fallback);
    }
  // The scheme name is the theme folder's own name. Normalizing and dropping a trailing separator
  // turns "/usr/share/icons/Breeze/" into "Breeze"; a theme at the root has no name and becomes
  // "Cursors".
  fs::path themePath = fs::absolute(Theme).lexically_normal();
  if (!themePath.has_filename())
    themePath = themePath.parent_path();
  std::string name = themePath.filename().string();
  if (name.empty())
    name = "Cursors";
  // The name goes inside quoted INF strings, %...% substitutions and the CUR_DIR path. Quotes,
  // percent signs, backslashes and control characters therefore become '-', so My"Theme becomes
  // My-Theme.
  for (char &c : name)
    if (c == '"' || c == '%' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
      c = '-';
  const fs::path inf = Folder / "install.inf";
  const std::string text = WindowsSchemeInf(name, files);
  // install.inf is written last, after every cursor file it names.
  WriteFileAtomically(
      inf,
      [&](TStream &Stream) {
        Stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
      },
      TFlush::WhenReplacing);
  if (OnWritten)
    OnWritten(inf);
}

} // namespace glyx
