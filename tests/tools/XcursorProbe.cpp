// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's own reader of cursors, asked by the tests: prints what libXcursor loads.
//   xcursor_probe theme THEME NAME SIZE   the cursor NAME of THEME (found on XCURSOR_PATH)
//   xcursor_probe file PATH               every image of one file
// Output: "images N", then per image "WIDTH HEIGHT XHOT YHOT DELAY" and a line of its pixels as
// premultiplied ARGB words in hex. Exit status 1 when nothing loads.
#include <X11/Xcursor/Xcursor.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static void PrintImage(const XcursorImage *Image) {
  printf("%u %u %u %u %u\n", Image->width, Image->height, Image->xhot, Image->yhot, Image->delay);
  const unsigned count = Image->width * Image->height;
  for (unsigned i = 0; i < count; ++i)
    printf("%08x%c", static_cast<unsigned>(Image->pixels[i]), i + 1 == count ? '\n' : ' ');
}

int main(int argc, char **argv) {
  XcursorImages *images = nullptr;
  if (argc == 5 && strcmp(argv[1], "theme") == 0)
    images = XcursorLibraryLoadImages(argv[3], argv[2], atoi(argv[4]));
  else if (argc == 3 && strcmp(argv[1], "file") == 0)
    images = XcursorFilenameLoadAllImages(argv[2]);
  else {
    fprintf(stderr, "usage: xcursor_probe theme THEME NAME SIZE | file PATH\n");
    return 2;
  }
  if (!images)
    return 1;
  printf("images %d\n", images->nimage);
  for (int i = 0; i < images->nimage; ++i)
    PrintImage(images->images[i]);
  XcursorImagesDestroy(images);
  return 0;
}
