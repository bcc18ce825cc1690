#pragma once
// How many icons a file holds, as the file list counts them, and the process-wide thumbnail
// limit.
#include <filesystem>

namespace glyx {

class TKIcon;

// The number of icon-group resources of the file opened as a data-only module; 0 when it cannot
// be opened that way.
int CountModuleIcons(const std::filesystem::path &FileName);

// A module counts its icon groups; otherwise a file that Scratch reads as an icon or cursor file
// with at least one image counts 1; anything else (also a failed read) counts 0.
int CountFileIcons(const std::filesystem::path &FileName, TKIcon &Scratch);

// The per-process GDI handle quota from the machine's registry; 10000 when it is not set.
int ReadGDIHandleQuota();

// The most thumbnails the icon view holds at once: half the quota, read once per process.
int MaxDisplayIcons();

} // namespace glyx
