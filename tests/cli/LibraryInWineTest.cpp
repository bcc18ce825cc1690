// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A library made by glyx, read by Wine's loader: at 256 pixels the platform takes the image
// stored as PNG and turns it into an icon; a classic library has no such image. A small Windows
// program is built at test time with clang and lld; skipped without them or without Wine.
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace glyx {
namespace {

namespace fs = std::filesystem;

// Exit status 64 when the image the loader takes for 256 pixels is stored as PNG and becomes an
// icon 256 pixels wide, 10 when it is a bitmap, 200 and up when a step fails.
const char *const kProbe = R"(typedef unsigned short wchar;
typedef void *HANDLE;
typedef struct { int fIcon; unsigned long x, y; HANDLE hbmMask, hbmColor; } ICONINFO;
typedef struct { long type, width, height, widthBytes; unsigned short planes, bits; void *p; } BITMAP;
__declspec(dllimport) HANDLE __stdcall LoadLibraryExW(const wchar *, HANDLE, unsigned);
__declspec(dllimport) HANDLE __stdcall FindResourceW(HANDLE, const wchar *, const wchar *);
__declspec(dllimport) HANDLE __stdcall LoadResource(HANDLE, HANDLE);
__declspec(dllimport) unsigned char *__stdcall LockResource(HANDLE);
__declspec(dllimport) unsigned long __stdcall SizeofResource(HANDLE, HANDLE);
__declspec(dllimport) void __stdcall ExitProcess(unsigned);
__declspec(dllimport) int __stdcall LookupIconIdFromDirectoryEx(unsigned char *, int, int, int, unsigned);
__declspec(dllimport) HANDLE __stdcall CreateIconFromResourceEx(unsigned char *, unsigned long, int, unsigned long, int, int, unsigned);
__declspec(dllimport) int __stdcall GetIconInfo(HANDLE, ICONINFO *);
__declspec(dllimport) int __stdcall GetObjectW(HANDLE, int, void *);
static unsigned char *Resource(HANDLE module, unsigned long long id, unsigned long long type,
                               unsigned long *size) {
  HANDLE found = FindResourceW(module, (const wchar *)id, (const wchar *)type);
  if (!found) return 0;
  *size = SizeofResource(module, found);
  return LockResource(LoadResource(module, found));
}
void start(void) {
  static const wchar name[] = {'l', 'i', 'b', '.', 'i', 'c', 'l', 0};
  HANDLE module = LoadLibraryExW(name, 0, 0x2 | 0x20);
  if (!module) ExitProcess(200);
  unsigned long size = 0;
  unsigned char *group = Resource(module, 1, 14, &size);
  if (!group) ExitProcess(201);
  int id = LookupIconIdFromDirectoryEx(group, 1, 256, 256, 0);
  unsigned char *image = id ? Resource(module, (unsigned long long)id, 3, &size) : 0;
  if (!image) ExitProcess(202);
  if (image[0] != 0x89 || image[1] != 'P' || image[2] != 'N' || image[3] != 'G') ExitProcess(10);
  HANDLE icon = CreateIconFromResourceEx(image, size, 1, 0x30000, 256, 256, 0);
  ICONINFO info;
  BITMAP bm;
  if (!icon || !GetIconInfo(icon, &info)) ExitProcess(203);
  if (!GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm)) ExitProcess(204);
  ExitProcess((unsigned)bm.width / 4);
}
)";

const char *const kImports[][2] = {
    {"kernel32", "LoadLibraryExW\nExitProcess\nFindResourceW\nLoadResource\nLockResource\n"
                 "SizeofResource\n"},
    {"user32", "LookupIconIdFromDirectoryEx\nCreateIconFromResourceEx\nGetIconInfo\n"},
    {"gdi32", "GetObjectW\n"},
};

bool Has(const char *Program) {
  return std::system(("command -v " + std::string(Program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Two runs share one temporary tree: each case writes lib.icl from app.dll, and then the probe
// loads it under Wine and asks for the 256-pixel image of group 1.
TEST(LibraryInWine, TheLoaderTakesThePngImageAt256UnlessTheLibraryIsClassic) {
  // The binary at that fixed path is preferred; otherwise the name is looked up on PATH.
  const char *wine = fs::exists("/usr/lib/wine/wine64") ? "/usr/lib/wine/wine64" : "wine64";
  // If any of the four tools is absent, the test skips rather than fails, naming the first missing
  // tool.
  for (const char *tool : {wine, "clang", "lld-link", "llvm-dlltool"})
    if (!Has(tool))
      GTEST_SKIP() << tool << " is needed";
  test::TempTree tree;
  const fs::path dir = tree.Root();
  std::ofstream(dir / "probe.c") << kProbe;
  // Every step starts in the temporary folder and is chained with &&, so the first failing step
  // stops the build and gives a nonzero status.
  std::string build = "cd '" + dir.string() + "' && ";
  // For each DLL, a module-definition file lists the functions the probe calls, and llvm-dlltool
  // turns it into an x86-64 import library for lld-link.
  for (const auto &[name, exports] : kImports) {
    std::ofstream(dir / (std::string(name) + ".def")) << "LIBRARY " << name << ".dll\nEXPORTS\n"
                                                      << exports;
    build += std::string("llvm-dlltool -m i386:x86-64 -d ") + name + ".def -l " + name + ".lib && ";
  }
  // The probe has no C runtime, so it links with /nodefaultlib and starts at its own start
  // function. Linker output is discarded.
  build += "clang --target=x86_64-pc-windows-msvc -O1 -c probe.c -o probe.obj && "
           "lld-link /nologo /entry:start /subsystem:console /nodefaultlib probe.obj "
           "kernel32.lib user32.lib gdi32.lib /out:probe.exe >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0);

  // There is one group with three images, and only the 256-pixel one is stored as PNG. A default
  // library keeps that image, and the classic rule leaves it out.
  test::WriteFile(dir / "app.dll",
                  test::IconModule({{u"1",
                                     {test::BitmapImage(32, 32, 8, 1), test::PngImage(256, 256, 2),
                                      test::BitmapImage(48, 48, 32, 3)}}}));
  // WINEPREFIX points into the temporary tree, so the probe runs in a prefix made for this test.
  // WINEDEBUG=-all silences Wine's diagnostics.
  const std::string run = "cd '" + dir.string() + "' && WINEPREFIX='" + (dir / "wine").string() +
                          "' WINEDEBUG=-all " + wine + " probe.exe >/dev/null 2>&1";
  const struct {
    std::vector<std::string> Create;
    int Status;
  } cases[] = {{{"library", "create", "lib.icl", "app.dll"}, 64},
               {{"library", "create", "--classic", "lib.icl", "app.dll"}, 10}};
  for (const auto &c : cases) {
    ASSERT_EQ(test::RunGlyx(c.Create, dir).Status, 0);
    const int status = std::system(run.c_str());
    // std::system returns a wait status, so the status is first checked for a normal exit and only
    // then unpacked into the probe's exit code.
    ASSERT_TRUE(WIFEXITED(status));
    // The third argument tells the cases apart: lib.icl for the default run and --classic for the
    // classic one.
    EXPECT_EQ(WEXITSTATUS(status), c.Status) << c.Create[2];
  }
}

} // namespace
} // namespace glyx
