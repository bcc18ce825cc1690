// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File names between the file system's bytes and the window's texts, without loss: names are
// read as UTF-8, and each byte that is no part of valid UTF-8 (a name written in Latin-1, a
// stray half of a character) becomes the lone surrogate U+DC80 to U+DCFF, which no valid text
// holds, and turns back into that byte on the way to the disk. Qt's own conversions would make
// such a byte U+FFFD, and the file could then no longer be opened.
#include <QString>

#include <string>
#include <string_view>

namespace glyx {

QString FileNameText(std::string_view Bytes);
std::string FileNameBytes(const QString &Text);

} // namespace glyx
