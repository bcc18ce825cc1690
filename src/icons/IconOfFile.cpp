#include "icons/IconOfFile.h"

#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"

#include <string>

namespace glyx {

void LoadIconOfFile(TKIcon &Icon, const std::filesystem::path &File, int Index) {
  try {
    Icon.LoadFromModuleByIndex(File, Index);
  } catch (const ENoIconResources &) {
    if (Index != 0)
      throw Exception("Invalid icon resource index");
    Icon.LoadFromFile(File);
  }
  if (Icon.Empty())
    throw Exception("Icon " + std::to_string(Index) + " holds no image");
}

} // namespace glyx
