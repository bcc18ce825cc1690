#pragma once
// Start-up of the resource units: registers the resource classes (bitmaps, DIBs, icon and
// cursor groups and images, message tables, string tables, in that order) and the icon and
// cursor picture formats. Safe to call more than once and from any thread; only the first call
// registers.
namespace glyx {

void RegisterResourceClasses();

} // namespace glyx
