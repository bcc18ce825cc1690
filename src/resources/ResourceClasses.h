// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Start-up and shutdown of the resource units: registers the resource classes (bitmaps, DIBs,
// icon and cursor groups and images, message tables, string tables, in that order) and the
// icon and cursor picture formats, and withdraws them again. Both are safe to call more than
// once and from any thread; a second registration does nothing.
namespace glyx {

void RegisterResourceClasses();
void UnregisterResourceClasses();

} // namespace glyx
