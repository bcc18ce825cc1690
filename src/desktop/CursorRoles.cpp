// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/CursorRoles.h"

#include <array>
#include <cctype>

namespace glyx {

namespace {

using Names = std::string_view;

// File names (folded) theme makers use for each role.
constexpr Names NormalFiles[] = {"arrow", "normal", "pointer", "default", "normalselect"};
// Each entry is compared as written with a lower-case join of a file stem's words, which
// RoleOfFileName builds with '_', '-', '.', blanks and parentheses taken out. So entries must be
// lower case and free of those characters. No name stands in two of these lists, and the role
// search stops at the first role that lists a name.
constexpr Names HelpFiles[] = {"help", "helpselect", "question"};
// Longer joins are tried first. So "working_in_background.ani" folds to "workinginbackground" and
// matches exactly, while "background2.ani" matches "background" only as a numbered variant.
constexpr Names WorkingFiles[] = {"working", "appstarting", "progress", "workinginbackground",
                                  "background"};
constexpr Names BusyFiles[] = {"busy", "wait"};
// Only whole leading words are tried, so "crosshair.cur" would not fall back to "cross"; that is
// why both are listed.
constexpr Names PrecisionFiles[] = {"cross", "precision", "crosshair", "precisionselect"};
constexpr Names TextFiles[] = {"text", "beam", "ibeam", "textselect"};
constexpr Names HandwritingFiles[] = {"pen", "handwriting"};
// Short entries also catch names that begin with that word. "no_drop.cur" fails as "nodrop", then
// matches "no" from its first word alone, as a variant.
constexpr Names UnavailableFiles[] = {"unavailable", "no", "notallowed"};
constexpr Names VerticalFiles[] = {"vertical", "vert", "ns", "verticalresize", "sizens"};
constexpr Names HorizontalFiles[] = {"horizontal", "horz", "ew", "horizontalresize", "sizewe"};
// The trailing digit belongs to the name. The whole join is tried before trailing digits are cut,
// so "dgn1.cur" is an exact Diagonal Resize 1, while "diagonal1" with its digit cut, "diagonal",
// names no role.
constexpr Names Diagonal1Files[] = {"diagonal1", "dgn1", "nwse", "diagonalresize1", "sizenwse"};
constexpr Names Diagonal2Files[] = {"diagonal2", "dgn2", "nesw", "diagonalresize2", "sizenesw"};
constexpr Names MoveFiles[] = {"move", "sizeall"};
// Blanks split words as well, so "Up Arrow.cur" joins to "uparrow" and matches exactly.
constexpr Names AlternateFiles[] = {"alternate", "up", "alternateselect", "uparrow"};
constexpr Names LinkFiles[] = {"link", "hand", "linkselect"};
constexpr Names LocationFiles[] = {"location", "pin", "locationselect"};
constexpr Names PersonFiles[] = {"person", "personselect"};

// The names programs ask for. Hashed names: what Qt and GTK ask for (progress, busy, help, hand,
// forbidden, resizes, drag and drop, grab).
constexpr Names NormalCursors[] = {"default",
                                   "left_ptr",
                                   "arrow",
                                   "top_left_arrow",
                                   "left_arrow",
                                   "X_cursor",
                                   "context-menu",
                                   "copy",
                                   "alias",
                                   "dnd-copy",
                                   "dnd-link",
                                   "dnd-none",
                                   "zoom-in",
                                   "zoom-out",
                                   "1081e37283d90000800003c07f3ef6bf",
                                   "6407b0e94181790501fd1e167b474872",
                                   "b66166c04f8c3109214a4fbd64a50fc8",
                                   "3085a0e285430894940527032f8b26df",
                                   "640fb0e74195791501fd1ed57b41487f",
                                   "a2a266d0498c3104214a47bd64ab0fc8",
                                   "0876e1c15ff2fc01f906f1c363074c0f"};
// These names are kept as written, with case and separators, and nothing in this file folds them.
// No name stands in two of these lists.
constexpr Names HelpCursors[] = {"help",
                                 "question_arrow",
                                 "whats_this",
                                 "left_ptr_help",
                                 "dnd-ask",
                                 "5c6cd98b3f3ebcb1f9c7f1c204630408",
                                 "d9ce0ab605698f320427677b458ad60b"};
constexpr Names WorkingCursors[] = {"progress",
                                    "left_ptr_watch",
                                    "half-busy",
                                    "3ecb610c1bf2410f44200f48c40d3599",
                                    "08e8e1c95fe2fc01f976f1e063a24ccd",
                                    "00000000000000020006000e7e9ffc3f"};
constexpr Names BusyCursors[] = {"wait", "watch", "0426c94ea35c87780ff01dc239897213"};
constexpr Names PrecisionCursors[] = {"crosshair",     "cross", "tcross", "cross_reverse",
                                      "diamond_cross", "cell",  "plus"};
constexpr Names TextCursors[] = {"text", "xterm", "ibeam", "vertical-text"};
constexpr Names HandwritingCursors[] = {"pencil", "draft"};
constexpr Names UnavailableCursors[] = {"not-allowed",
                                        "no-drop",
                                        "forbidden",
                                        "circle",
                                        "crossed_circle",
                                        "dnd-no-drop",
                                        "03b6e0fcb3499374a867c041f52298f0"};
constexpr Names VerticalCursors[] = {"ns-resize",
                                     "sb_v_double_arrow",
                                     "v_double_arrow",
                                     "double_arrow",
                                     "size_ver",
                                     "n-resize",
                                     "s-resize",
                                     "top_side",
                                     "bottom_side",
                                     "row-resize",
                                     "split_v",
                                     "00008160000006810000408080010102",
                                     "2870a09082c103050810ffdffffe0204"};
constexpr Names HorizontalCursors[] = {"ew-resize",
                                       "sb_h_double_arrow",
                                       "h_double_arrow",
                                       "size_hor",
                                       "e-resize",
                                       "w-resize",
                                       "left_side",
                                       "right_side",
                                       "col-resize",
                                       "split_h",
                                       "028006030e0e7ebffc7f7070c0600140",
                                       "14fef782d02440884392942c11205230"};
constexpr Names Diagonal1Cursors[] = {"nwse-resize",
                                      "size_fdiag",
                                      "fd_double_arrow",
                                      "nw-resize",
                                      "se-resize",
                                      "top_left_corner",
                                      "bottom_right_corner",
                                      "c7088f0f3e6c8088236ef8e1e3e70000",
                                      "38c5dff7c7b8962045400281044508d2"};
constexpr Names Diagonal2Cursors[] = {"nesw-resize",
                                      "size_bdiag",
                                      "bd_double_arrow",
                                      "ne-resize",
                                      "sw-resize",
                                      "top_right_corner",
                                      "bottom_left_corner",
                                      "fcf1c3c7cd4491d801f1e1c78f100000",
                                      "50585d75b494802d0151028115016902"};
constexpr Names MoveCursors[] = {"move",
                                 "fleur",
                                 "size_all",
                                 "all-scroll",
                                 "dnd-move",
                                 "4498f0e0c1937ffe01fd06f973665830",
                                 "9081237383d90e509aa00f00170e968f"};
constexpr Names AlternateCursors[] = {"up-arrow", "center_ptr", "up_arrow", "sb_up_arrow"};
// The grab names sit in this list beside the hand names, so they go with Link Select rather than
// Move.
constexpr Names LinkCursors[] = {"pointer",
                                 "hand2",
                                 "hand1",
                                 "hand",
                                 "pointing_hand",
                                 "grab",
                                 "grabbing",
                                 "openhand",
                                 "closedhand",
                                 "e29285e634086352946a0e7090d73106",
                                 "9d800788f1b08800ae810202380a0822",
                                 "5aca4d189052212118709018842178c0",
                                 "208530c400c041818281048008011002"};
// A one-entry array still gives a span of one; an empty list could not be declared here, since C++
// has no zero-length arrays.
constexpr Names LocationCursors[] = {"pin"};
constexpr Names PersonCursors[] = {"person"};

// The position of an entry is its role number everywhere. CursorRoleOfName returns it, and
// ReadSchemeInfText gives the i-th file of a scheme's list to role i, so this order must stay the
// order of a Windows scheme. With CursorRoleCount as the array size, a surplus entry fails to
// compile, while a missing one would leave the last role with empty strings and empty spans.
constexpr std::array<TCursorRole, CursorRoleCount> Roles = {{
    {"normal", "Normal Select", "Arrow", NormalFiles, NormalCursors},
    {"help", "Help Select", "Help", HelpFiles, HelpCursors},
    {"working", "Working in Background", "AppStarting", WorkingFiles, WorkingCursors},
    {"busy", "Busy", "Wait", BusyFiles, BusyCursors},
    {"precision", "Precision Select", "Crosshair", PrecisionFiles, PrecisionCursors},
    {"text", "Text Select", "IBeam", TextFiles, TextCursors},
    {"handwriting", "Handwriting", "NWPen", HandwritingFiles, HandwritingCursors},
    {"unavailable", "Unavailable", "No", UnavailableFiles, UnavailableCursors},
    {"vertical", "Vertical Resize", "SizeNS", VerticalFiles, VerticalCursors},
    {"horizontal", "Horizontal Resize", "SizeWE", HorizontalFiles, HorizontalCursors},
    {"diagonal1", "Diagonal Resize 1", "SizeNWSE", Diagonal1Files, Diagonal1Cursors},
    {"diagonal2", "Diagonal Resize 2", "SizeNESW", Diagonal2Files, Diagonal2Cursors},
    {"move", "Move", "SizeAll", MoveFiles, MoveCursors},
    {"alternate", "Alternate Select", "UpArrow", AlternateFiles, AlternateCursors},
    {"link", "Link Select", "Hand", LinkFiles, LinkCursors},
    {"location", "Location Select", "Pin", LocationFiles, LocationCursors},
    {"person", "Person Select", "Person", PersonFiles, PersonCursors},
}};

} // namespace

// The span views the static table, so it stays valid for the whole run and may be kept.
std::span<const TCursorRole> CursorRoles() {
  return Roles;
}

// Each character goes through unsigned char before isspace and tolower, since passing them a
// negative char is undefined. In the "C" locale, bytes of UTF-8 text pass unchanged. For example,
// "Normal Select" becomes "normalselect" and "Size_NS" becomes "sizens".
std::string FoldedName(std::string_view Text) {
  std::string folded;
  for (const char c : Text)
    if (c != '_' && c != '-' && c != '.' && !std::isspace(static_cast<unsigned char>(c)))
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// Text and all three names of a role are folded alike, so Registry is matched loosely too.
// "app-starting" finds Working in Background through "AppStarting", and "working in background"
// finds it through its Title. Roles are tried in table order, the first match wins, and the names
// are folded again on every call.
std::optional<int> CursorRoleOfName(std::string_view Text) {
  const std::string folded = FoldedName(Text);
  for (int i = 0; i < CursorRoleCount; ++i) {
    const TCursorRole &role = Roles[static_cast<std::size_t>(i)];
    // A text that folds to nothing, such as "--", matches no role, since no Key, Title or Registry
    // folds to an empty string.
    if (folded == FoldedName(role.Key) || folded == FoldedName(role.Title) ||
        folded == FoldedName(role.Registry))
      return i;
  }
  return std::nullopt;
}

} // namespace glyx
