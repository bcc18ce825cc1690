// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "Install as cursor theme…": a Windows cursor theme's roles previewed on a light and a dark
// background at a chosen size (animated ones stepping through their frames, each with its own
// delay), with what is missing; the name and sizes of the theme to write.
#include "desktop/CursorScheme.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace glyx {

class TCursorThemeDlg : public QDialog {
  Q_OBJECT
public:
  // The dialog for the theme folder or INF Source; the theme goes into Themes (empty: the
  // user's own icon folder).
  TCursorThemeDlg(const QString &Source, const QString &Themes, QWidget *Owner = nullptr);

  QLineEdit *eName = nullptr;
  QLineEdit *eSizes = nullptr; // "24,32,48,64,96"
  QComboBox *cbPreviewSize = nullptr;
  QPlainTextEdit *mNotes = nullptr; // what is missing or was left out
  QPushButton *bOK = nullptr;
  QPushButton *bCancel = nullptr;

  // Writes the theme as chosen; false and the reason when that fails.
  bool Install(QString *Error);
  // Where the last Install put the theme.
  QString ThemeFolder() const { return FThemeFolder; }

private:
  void ShowPreview();

  TCursorScheme FScheme;
  QString FThemes;
  QString FThemeFolder;
  QGridLayout *FPreview = nullptr;
};

} // namespace glyx
