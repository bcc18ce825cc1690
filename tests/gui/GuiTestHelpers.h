#pragma once
// Small helpers the window's tests share.
#include <QApplication>
#include <QString>

#include <filesystem>

namespace glyx {

inline QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

// Lets the posted events of a few turns run (layouts, paints, queued signals).
inline void Pump() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

} // namespace glyx
