// The GUI tests run inside one QApplication on Qt's offscreen platform, with the registry in a
// folder of their own (a test that needs a particular registry points it elsewhere itself).
#include "platform/registry/RegistryApi.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QTemporaryDir registry;
  glyx::SetRegistryRoot(registry.path().toStdString());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
