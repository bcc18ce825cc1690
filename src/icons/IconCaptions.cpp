#include "icons/IconCaptions.h"

namespace glyx {

std::vector<std::u16string> ModuleStrings(HMODULE Module, int Count) {
  std::vector<std::u16string> strings;
  const int count = Count > 0 ? Count : DefaultCaptionCount;
  for (int id = 0; id < count; ++id) {
    std::u16string text = LoadStringW(Module, static_cast<DWORD>(id));
    if (text.size() > MaxCaptionLength)
      text.resize(MaxCaptionLength);
    if (!text.empty())
      strings.push_back(std::move(text));
  }
  return strings;
}

std::u16string IconCaption(const std::vector<std::u16string> &Strings, std::u16string_view Stem,
                           int Index) {
  if (Index >= 0 && static_cast<std::size_t>(Index) < Strings.size())
    return Strings[static_cast<std::size_t>(Index)];
  std::u16string caption(Stem);
  caption += u'_';
  for (const char c : std::to_string(Index))
    caption += static_cast<char16_t>(c);
  return caption;
}

} // namespace glyx
