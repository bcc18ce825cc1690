#pragma once
// The top-level folders of the folder tree: the user's home, the file system's root and the
// volumes mounted under /media, /run/media and /mnt.
#include "app/FolderTreeModel.h"

#include <QStringList>

#include <vector>

namespace glyx {

// The mount points under /media, /run/media and /mnt named by a mount table in the format of
// /proc/self/mounts, in table order.
QStringList MountedVolumes(const QByteArray &MountTable);

std::vector<TFolderRoot> StandardFolderRoots();

} // namespace glyx
