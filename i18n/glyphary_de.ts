<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>glyx::Counted</name>
    <message numerus="yes">
        <location filename="../src/app/CountedNoun.h" line="+14"/>
        <source>%n icon(s)</source>
        <translation>
            <numerusform>%n Symbol</numerusform>
            <numerusform>%n Symbole</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n image(s)</source>
        <translation>
            <numerusform>%n Bild</numerusform>
            <numerusform>%n Bilder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n icon file(s)</source>
        <translation>
            <numerusform>%n Symboldatei</numerusform>
            <numerusform>%n Symboldateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n PNG file(s)</source>
        <translation>
            <numerusform>%n PNG-Datei</numerusform>
            <numerusform>%n PNG-Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glyx::FolderRoots</name>
    <message>
        <location filename="../src/app/FolderRoots.cpp" line="+59"/>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
</context>
<context>
    <name>glyx::MessageDialogs</name>
    <message>
        <location filename="../src/platform/qt/MessageDialogs.cpp" line="+40"/>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>glyx::SelectedAllMenu</name>
    <message>
        <location filename="../src/app/SelectedAllMenu.h" line="+30"/>
        <source>Selected</source>
        <translation>Ausgewählte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>glyx::TCopyCommands</name>
    <message>
        <location filename="../src/app/CopyCommands.cpp" line="+27"/>
        <source>Image %1 of %2 cannot be decoded</source>
        <translation>Bild %1 von %2 kann nicht dekodiert werden</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Copied the %1 x %2 image of %3</source>
        <translation>Das Bild %1 x %2 von %3 wurde kopiert</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>the icon</source>
        <translation>dem Symbol</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 cannot be copied: %2</source>
        <translation>%1 kann nicht kopiert werden: %2</translation>
    </message>
</context>
<context>
    <name>glyx::TCursorThemeCommands</name>
    <message>
        <location filename="../src/app/CursorThemeCommands.cpp" line="+24"/>
        <source>Install as cursor theme…</source>
        <translation>Als Mauszeigerthema installieren…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove cursor theme</source>
        <translation>Mauszeigerthema entfernen</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Cursor theme &quot;%1&quot; installed in %2; choose it in the desktop&apos;s settings</source>
        <translation>Mauszeigerthema „%1“ in %2 installiert; wählen Sie es in den Einstellungen der Arbeitsumgebung aus</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cursor theme &quot;%1&quot; removed</source>
        <translation>Mauszeigerthema „%1“ entfernt</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cursor theme &quot;%1&quot; not removed: %2</source>
        <translation>Mauszeigerthema „%1“ nicht entfernt: %2</translation>
    </message>
</context>
<context>
    <name>glyx::TCursorThemeDlg</name>
    <message>
        <location filename="../src/app/CursorThemeDlg.cpp" line="+37"/>
        <source>Normal Select</source>
        <translation>Normale Auswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help Select</source>
        <translation>Hilfeauswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Working in Background</source>
        <translation>Hintergrundaktivität</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Precision Select</source>
        <translation>Präzisionsauswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text Select</source>
        <translation>Textauswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Handwriting</source>
        <translation>Handschrift</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vertical Resize</source>
        <translation>Vertikale Größenänderung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Horizontal Resize</source>
        <translation>Horizontale Größenänderung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diagonal Resize 1</source>
        <translation>Diagonale Größenänderung 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diagonal Resize 2</source>
        <translation>Diagonale Größenänderung 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alternate Select</source>
        <translation>Alternative Auswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Link Select</source>
        <translation>Linkauswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Location Select</source>
        <translation>Standortauswahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Person Select</source>
        <translation>Personenauswahl</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Install as cursor theme</source>
        <translation>Als Mauszeigerthema installieren</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sizes:</source>
        <translation>Größen:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Preview at:</source>
        <translation>Vorschaugröße:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Sizes are numbers of pixels from 8 to 256, separated by commas</source>
        <translation>Größen sind Pixelzahlen von 8 bis 256, durch Kommas getrennt</translation>
    </message>
</context>
<context>
    <name>glyx::TDesktopEntryCommands</name>
    <message>
        <location filename="../src/app/DesktopEntryCommands.cpp" line="+36"/>
        <source>Add to applications menu…</source>
        <translation>Zum Anwendungsmenü hinzufügen…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove from applications menu</source>
        <translation>Aus dem Anwendungsmenü entfernen</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>&quot;%1&quot; is in the applications menu: %2</source>
        <translation>„%1“ ist im Anwendungsmenü: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The menu entry was not removed: %1: %2</source>
        <translation>Der Menüeintrag wurde nicht entfernt: %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The menu entry was not removed: %1</source>
        <translation>Der Menüeintrag wurde nicht entfernt: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 has no entry in the applications menu</source>
        <translation>%1 hat keinen Eintrag im Anwendungsmenü</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Removed from the applications menu: %1</source>
        <translation>Aus dem Anwendungsmenü entfernt: %1</translation>
    </message>
</context>
<context>
    <name>glyx::TDesktopEntryDlg</name>
    <message>
        <location filename="../src/app/DesktopEntryDlg.cpp" line="+53"/>
        <source>Add to applications menu</source>
        <translation>Zum Anwendungsmenü hinzufügen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Icon:</source>
        <translation>&amp;Symbol:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The command that runs the program: wine, a Wine of its own, or a command such as &quot;flatpak run org.winehq.Wine&quot;</source>
        <translation>Der Befehl, der das Programm startet: wine, ein eigenes Wine oder ein Befehl wie „flatpak run org.winehq.Wine“</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Run with:</source>
        <translation>&amp;Starten mit:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wine&apos;s default prefix</source>
        <translation>Standardpräfix von Wine</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose the Wine prefix&apos;s folder</source>
        <translation>Ordner des Wine-Präfixes wählen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Wine &amp;prefix:</source>
        <translation>Wine-&amp;Präfix:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The entry goes to %1/%2.desktop</source>
        <translation>Der Eintrag wird in %1/%2.desktop gespeichert</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>#%1 (cannot be read)</source>
        <translation>#%1 (nicht lesbar)</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>#%1   %2 pixels</source>
        <translation>#%1   %2 Pixel</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>#%1</source>
        <translation>#%1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Wine prefix</source>
        <translation>Wine-Präfix</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The menu entry was not added.

</source>
        <translation>Der Menüeintrag wurde nicht hinzugefügt.

</translation>
    </message>
</context>
<context>
    <name>glyx::TDragOut</name>
    <message>
        <location filename="../src/app/DragOut.cpp" line="+93"/>
        <source>The folder %1 cannot be made</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Left out of the drag: </source>
        <translation>Beim Ziehen ausgelassen: </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Image %1 of %2 cannot be decoded</source>
        <translation>Bild %1 von %2 kann nicht dekodiert werden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 cannot be written</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>glyx::TExportCommands</name>
    <message>
        <location filename="../src/app/ExportCommands.cpp" line="+51"/>
        <source>Icons (*.ico)</source>
        <translation>Symbole (*.ico)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apple icons (*.icns)</source>
        <translation>Apple-Symbole (*.icns)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Portable Network Graphics (*.png)</source>
        <translation>Portable Network Graphics (*.png)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save to Icon</source>
        <translation>Als Symbol speichern</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save to PNG</source>
        <translation>Als PNG speichern</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save to Icon...</source>
        <translation>Als Symbol speichern...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save to Bitmap...</source>
        <translation>Als Bitmap speichern...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save to PNG...</source>
        <translation>Als PNG speichern...</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Select target</source>
        <translation>Ziel wählen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Saving icons...</source>
        <translation>Symbole werden gespeichert...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> (icon %1)</source>
        <translation> (Symbol %1)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1 written to %2</source>
        <translation>%1 nach %2 geschrieben</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n icon(s) could not be read and was/were skipped:
%1</source>
        <translation>
            <numerusform>%n Symbol konnte nicht gelesen werden und wurde übersprungen:
%1</numerusform>
            <numerusform>%n Symbole konnten nicht gelesen werden und wurden übersprungen:
%1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
</context>
<context>
    <name>glyx::TFileListModel</name>
    <message>
        <location filename="../src/app/FileListModel.cpp" line="+62"/>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Size [KB]</source>
        <translation>Größe [KB]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
</context>
<context>
    <name>glyx::TFileListPanel</name>
    <message>
        <location filename="../src/app/FileListPanel.cpp" line="+43"/>
        <source>Files with icons</source>
        <translation>Dateien mit Symbolen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Add to view</source>
        <translation>Zur Ansicht hinzufügen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Reading %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
    <message numerus="yes">
        <location line="+173"/>
        <source>... and %n more</source>
        <translation>
            <numerusform>... und %n weitere</numerusform>
            <numerusform>... und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Files not shown</source>
        <translation>Nicht angezeigte Dateien</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Not shown: </source>
        <translation>Nicht angezeigt: </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Not shown: %1 and %n more - click for the list</source>
        <translation>
            <numerusform>Nicht angezeigt: %1 und %n weitere - Klick zeigt die Liste</numerusform>
            <numerusform>Nicht angezeigt: %1 und %n weitere - Klick zeigt die Liste</numerusform>
        </translation>
    </message>
    <message>
        <location line="-174"/>
        <source>Files: %1    Icons: %2</source>
        <translation>Dateien: %1    Symbole: %2</translation>
    </message>
    <message>
        <location line="+130"/>
        <source>Examined: %1    %2    %3</source>
        <translation>Geprüft: %1    %2    %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Files that could not be read</source>
        <translation>Dateien, die nicht gelesen werden konnten</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Finalizing...</source>
        <translation>Wird abgeschlossen...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search time: </source>
        <translation>Suchdauer: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search cancelled    </source>
        <translation>Suche abgebrochen    </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No files with icons found    </source>
        <translation>Keine Dateien mit Symbolen gefunden    </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>    Unreadable: %1 - click for the list</source>
        <translation>    Nicht lesbar: %1 - Klick zeigt die Liste</translation>
    </message>
    <message>
        <location filename="../src/app/SearchRun.cpp" line="+56"/>
        <source>a broken link</source>
        <translation>eine defekte Verknüpfung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>no icons in it</source>
        <translation>enthält keine Symbole</translation>
    </message>
</context>
<context>
    <name>glyx::TFlipPanel</name>
    <message>
        <location filename="../src/components/FlipPanel.cpp" line="+53"/>
        <source>Fold &quot;%1&quot;</source>
        <translation>„%1“ einklappen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unfold &quot;%1&quot;</source>
        <translation>„%1“ ausklappen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to fold</source>
        <translation>Zum Zuklappen klicken</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Click to open</source>
        <translation>Zum Aufklappen klicken</translation>
    </message>
</context>
<context>
    <name>glyx::TFolderPanel</name>
    <message>
        <location filename="../src/app/FolderPanel.cpp" line="+54"/>
        <source>Enter path and press Enter</source>
        <translation>Pfad eingeben und Enter drücken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Folder path</source>
        <translation>Ordnerpfad</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Refresh tree</source>
        <translation>Baum aktualisieren</translation>
    </message>
    <message>
        <location line="+164"/>
        <location line="+5"/>
        <source>Folder not found: </source>
        <translation>Ordner nicht gefunden: </translation>
    </message>
    <message>
        <location line="-155"/>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Persistent layout</source>
        <translation>Layout beibehalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear previous selection</source>
        <translation>Vorherige Auswahl leeren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Display only 32bit icons (slower)</source>
        <translation>Nur 32-Bit-Symbole zeigen (langsamer)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Classic libraries (no 256-pixel images)</source>
        <translation>Klassische Bibliotheken (ohne 256-px-Bilder)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Libraries that open on systems before Windows Vista: icons leave out their 256-pixel and PNG-stored images</source>
        <translation>Bibliotheken, die sich auf Systemen vor Windows Vista öffnen lassen: Symbole lassen ihre 256-Pixel- und als PNG gespeicherten Bilder weg</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keep the window&apos;s size, panels and columns, the theme, the thumbnails&apos; size, the folder shown and the export colour for the next start</source>
        <translation>Fenstergröße, Bereiche und Spalten, Farbschema, Größe der Vorschaubilder, den gezeigten Ordner und die Exportfarbe für den nächsten Start behalten</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Folder to search</source>
        <translation>Zu durchsuchender Ordner</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <source>Select folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>File mask:</source>
        <translation>Dateimaske:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File mask</source>
        <translation>Dateimaske</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Clear previous results</source>
        <translation>Vorherige Ergebnisse leeren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Include subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore duplicate files</source>
        <translation>Doppelte Dateien übergehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add all found icons to view</source>
        <translation>Alle gefundenen Symbole anzeigen</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+109"/>
        <source>START</source>
        <translation>STARTEN</translation>
    </message>
    <message>
        <location line="-67"/>
        <location line="+23"/>
        <source>Reading %1...</source>
        <translation>%1 wird gelesen...</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>glyx::TIconPreview</name>
    <message>
        <location filename="../src/app/IconPreview.cpp" line="+55"/>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Zoom out (-, Ctrl+wheel)</source>
        <translation>Verkleinern (-, Strg+Mausrad)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Zoom in (+, Ctrl+wheel)</source>
        <translation>Vergrößern (+, Strg+Mausrad)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Actual size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fit the window</source>
        <translation>An das Fenster anpassen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checkerboard</source>
        <translation>Schachbrett</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Other colour...</source>
        <translation>Andere Farbe...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>%1 - image %2 of %3</source>
        <translation>%1 - Bild %2 von %3</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>%1 x %2 - %3 bit - %4 - %5 %</source>
        <translation>%1 x %2 - %3 Bit - %4 - %5 %</translation>
    </message>
    <message>
        <location line="+9"/>
        <source> - cannot be decoded</source>
        <translation> - kann nicht dekodiert werden</translation>
    </message>
</context>
<context>
    <name>glyx::TIconViewPanel</name>
    <message>
        <location filename="../src/app/IconViewPanel.cpp" line="+64"/>
        <source>Filter by name (Ctrl+L)</source>
        <translation>Nach Name filtern (Strg+L)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Filter by name</source>
        <translation>Nach Name filtern</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>%1 cannot be shown: %2</source>
        <translation>%1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Remove from View</source>
        <translation>Aus der Ansicht entfernen</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Loading %1 [%2]...please wait</source>
        <translation>%1 [%2] wird geladen... bitte warten</translation>
    </message>
    <message>
        <location line="+207"/>
        <location line="+15"/>
        <source>%1 of %2 selected</source>
        <translation>%1 von %2 ausgewählt</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1, %2 selected</source>
        <translation>%1, %2 ausgewählt</translation>
    </message>
</context>
<context>
    <name>glyx::TImageListPanel</name>
    <message>
        <location filename="../src/app/ImageListPanel.cpp" line="+133"/>
        <source>Right-click to menu</source>
        <translation>Rechtsklick öffnet das Menü</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images of the icon</source>
        <translation>Bilder des Symbols</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The popup menu opens with the right button or the menu key</source>
        <translation>Das Kontextmenü öffnet sich mit der rechten Maustaste oder der Menütaste</translation>
    </message>
    <message numerus="yes">
        <location line="+64"/>
        <source>%1 - %n image(s)</source>
        <translation>
            <numerusform>%1 - %n Bild</numerusform>
            <numerusform>%1 - %n Bilder</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>[%1] %2 %3 x %4 - %5bit</source>
        <translation>[%1] %2 %3 x %4 - %5 Bit</translation>
    </message>
</context>
<context>
    <name>glyx::TLMFlatForm</name>
    <message>
        <location filename="../src/components/layout/FlatForm.cpp" line="+56"/>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>glyx::TLibraryCommands</name>
    <message>
        <location filename="../src/app/LibraryCommands.cpp" line="+62"/>
        <source>%1 (%2, icon %3)</source>
        <translation>%1 (%2, Symbol %3)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: image %2x%3, %4 bits%5</source>
        <translation>%1: Bild %2x%3, %4 Bit%5</translation>
    </message>
    <message numerus="yes">
        <location line="+14"/>
        <source>... and %n more</source>
        <translation>
            <numerusform>... und %n weitere</numerusform>
            <numerusform>... und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Library %1 not saved: no icon could be added.</source>
        <translation>Bibliothek %1 nicht gespeichert: Kein Symbol konnte hinzugefügt werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Library %1 saved: %2 bytes
%3 saved.</source>
        <translation>Bibliothek %1 gespeichert: %2 Byte
%3 gespeichert.</translation>
    </message>
    <message numerus="yes">
        <location line="+10"/>
        <source>%n icon(s) left out</source>
        <translation>
            <numerusform>%n Symbol ausgelassen</numerusform>
            <numerusform>%n Symbole ausgelassen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n image(s) left out (classic library)</source>
        <translation>
            <numerusform>%n Bild ausgelassen (klassische Bibliothek)</numerusform>
            <numerusform>%n Bilder ausgelassen (klassische Bibliothek)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+6"/>
        <location line="+27"/>
        <location line="+25"/>
        <location line="+139"/>
        <source>Save to library</source>
        <translation>In Bibliothek speichern</translation>
    </message>
    <message>
        <location line="-186"/>
        <source>Remove from library</source>
        <translation>Aus Bibliothek entfernen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add to it</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The library %1 exists already.

&quot;Replace&quot; makes it a new library of the chosen icons, &quot;Add to it&quot; adds them to the icons it holds. Its present state is kept as a backup either way.</source>
        <translation>Die Bibliothek %1 existiert bereits.

„Ersetzen“ macht sie zu einer neuen Bibliothek der gewählten Symbole, „Hinzufügen“ fügt diese zu ihren Symbolen hinzu. Ihr bisheriger Stand bleibt in beiden Fällen als Sicherung erhalten.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Icon libraries (*.icl *.dll)</source>
        <translation>Symbolbibliotheken (*.icl *.dll)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Library %1 not saved: </source>
        <translation>Bibliothek %1 nicht gespeichert: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 cannot be read as an icon (%2). Nothing was written.</source>
        <translation>%1 kann nicht als Symbol gelesen werden (%2). Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>cannot be read: </source>
        <translation>nicht lesbar: </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saving icons to %1: %2 of %3</source>
        <translation>Symbole werden in %1 gespeichert: %2 von %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Writing %1</source>
        <translation>%1 wird geschrieben</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Do you want to remove icon &quot;%1&quot; from library %2?</source>
        <translation>Möchten Sie das Symbol „%1“ aus der Bibliothek %2 entfernen?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Do you want to remove %1 from library %2?</source>
        <translation>Möchten Sie %1 aus der Bibliothek %2 entfernen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do you want to remove %1 from %2 libraries?</source>
        <translation>Möchten Sie %1 aus %2 Bibliotheken entfernen?</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Icons not removed from %1: </source>
        <translation>Symbole nicht aus %1 entfernt: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the library holds none of them.</source>
        <translation>die Bibliothek enthält keines davon.</translation>
    </message>
</context>
<context>
    <name>glyx::TThumbnailGrid</name>
    <message>
        <location filename="../src/components/ThumbnailGridAccessible.cpp" line="+52"/>
        <source>Icon %1 of %2</source>
        <translation>Symbol %1 von %2</translation>
    </message>
</context>
<context>
    <name>glyx::TWindowFrame</name>
    <message>
        <location filename="../src/app/WindowFrame.cpp" line="+120"/>
        <source>Brown</source>
        <translation>Braun</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <location line="+159"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Theme</source>
        <translation>Farbschema</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maximize/Restore</source>
        <translation>Maximieren/Wiederherstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+151"/>
        <source>Process working set size</source>
        <translation>Größe des Working Sets des Prozesses</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Click for the list of files and reasons</source>
        <translation>Klick zeigt die Liste der Dateien und Gründe</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
</context>
<context>
    <name>glyx::TdlgAbout</name>
    <message>
        <location filename="../src/components/AboutDlg.cpp" line="+48"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot get update information.</source>
        <translation>Informationen zu Aktualisierungen sind nicht verfügbar.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>You use latest version.</source>
        <translation>Sie verwenden die neueste Version.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New version %1 available. Click here to download it.</source>
        <translation>Neue Version %1 verfügbar. Zum Herunterladen hier klicken.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>License: %1</source>
        <translation>Lizenz: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Runs on Qt %1 and libspng %2.</source>
        <translation>Läuft mit Qt %1 und libspng %2.</translation>
    </message>
    <message>
        <location line="+135"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Click to read the licence</source>
        <translation>Klicken, um den Lizenztext zu lesen</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Checking for update...</source>
        <translation>Suche nach Aktualisierungen...</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Licence text</source>
        <translation>Lizenztext</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>glyx::Tdlg_glyx_Color</name>
    <message>
        <location filename="../src/app/ColorDlg.cpp" line="+40"/>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>Purpur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Money Green</source>
        <translation>Mintgrün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sky Blue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Medium Gray</source>
        <translation>Mittelgrau</translation>
    </message>
    <message>
        <location line="+73"/>
        <location line="+142"/>
        <source>Select background color</source>
        <translation>Hintergrundfarbe wählen</translation>
    </message>
    <message>
        <location line="-136"/>
        <source>Image over the background color</source>
        <translation>Bild auf der Hintergrundfarbe</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>More colors</source>
        <translation>Weitere Farben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Keep the image&apos;s own transparency in the PNG file</source>
        <translation>Die eigene Transparenz des Bildes in der PNG-Datei behalten</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Bg color:</source>
        <translation>Hintergrund:</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Cursor color: %1</source>
        <translation>Farbe unter dem Zeiger: %1</translation>
    </message>
</context>
<context>
    <name>glyx::Twnd_glyx_Main</name>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="+66"/>
        <location line="+345"/>
        <source>Layout settings: %1</source>
        <translation>Layout-Einstellungen: %1</translation>
    </message>
    <message>
        <location line="-236"/>
        <source>Resize the folder pane</source>
        <translation>Breite des Ordnerbereichs ändern</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Resize the image list</source>
        <translation>Größe der Bildliste ändern</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Resize the file list</source>
        <translation>Größe der Dateiliste ändern</translation>
    </message>
    <message>
        <location line="+70"/>
        <location line="+38"/>
        <source>%1 cannot be shown: %2</source>
        <translation>%1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>The settings file was damaged; it was kept as %1 and the defaults are used.</source>
        <translation>Die Einstellungsdatei war beschädigt; sie wurde als %1 aufbewahrt, und es gelten die Standardwerte.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The settings file %1 cannot be read; the defaults are used.</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden; es gelten die Standardwerte.</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>A lot of icons are about to be added to the view. It can take a long time. Are you sure?</source>
        <translation>Es werden sehr viele Symbole zur Ansicht hinzugefügt. Das kann lange dauern. Fortfahren?</translation>
    </message>
</context>
</TS>
