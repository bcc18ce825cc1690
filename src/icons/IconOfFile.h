#pragma once
// Loading icon N of a file that may be a module or an icon file.
#include <filesystem>

namespace glyx {

class TKIcon;

// Loads icon Index of File into Icon: the icon group at Index when File is a module with icon
// groups, else File read as an icon or cursor file, which holds one icon (Index 0). Errors: those
// of the module's group loader, "Invalid icon resource index" for an icon file and Index above 0,
// those of the icon file reader when File is neither, and "Icon <Index> holds no image" when the
// loaded icon has no image.
void LoadIconOfFile(TKIcon &Icon, const std::filesystem::path &File, int Index);

} // namespace glyx
