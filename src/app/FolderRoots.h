// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The top-level folders of the folder tree: the user's home, the file system's root and the
// volumes mounted under /media, /run/media and /mnt, then the Wine prefixes found in the
// background.
#include "app/FolderTreeModel.h"

#include <QStringList>

#include <functional>
#include <vector>

class QObject;

namespace glyx {

// The mount points under /media, /run/media and /mnt named by a mount table in the format of
// /proc/self/mounts, in table order.
QStringList MountedVolumes(const QByteArray &MountTable);

std::vector<TFolderRoot> StandardFolderRoots();

// Looks for the Wine prefixes that exist (as FindWinePrefixes does, in the places the
// environment names) on a thread of its own, so that a slow home folder never holds the window
// up, and hands each to Found on Receiver's thread as soon as it is found, as a folder that
// opens at its drive_c (~/.wine shows before a slow Steam library has been searched). Found is
// not called once Receiver is gone.
void FindWinePrefixRoots(QObject *Receiver, std::function<void(std::vector<TFolderRoot>)> Found);

} // namespace glyx
