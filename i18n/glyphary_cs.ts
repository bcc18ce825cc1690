<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs">
<context>
    <name>glyx::Counted</name>
    <message numerus="yes">
        <location filename="../src/app/CountedNoun.h" line="+14"/>
        <source>%n icon(s)</source>
        <translation>
            <numerusform>%n ikona</numerusform>
            <numerusform>%n ikony</numerusform>
            <numerusform>%n ikon</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n image(s)</source>
        <translation>
            <numerusform>%n obrázek</numerusform>
            <numerusform>%n obrázky</numerusform>
            <numerusform>%n obrázků</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n soubor</numerusform>
            <numerusform>%n soubory</numerusform>
            <numerusform>%n souborů</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n icon file(s)</source>
        <translation>
            <numerusform>%n soubor ikon</numerusform>
            <numerusform>%n soubory ikon</numerusform>
            <numerusform>%n souborů ikon</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n PNG file(s)</source>
        <translation>
            <numerusform>%n soubor PNG</numerusform>
            <numerusform>%n soubory PNG</numerusform>
            <numerusform>%n souborů PNG</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glyx::FolderRoots</name>
    <message>
        <location filename="../src/app/FolderRoots.cpp" line="+59"/>
        <source>Home</source>
        <translation>Domovská složka</translation>
    </message>
</context>
<context>
    <name>glyx::MessageDialogs</name>
    <message>
        <location filename="../src/platform/qt/MessageDialogs.cpp" line="+40"/>
        <source>Confirmation</source>
        <translation>Potvrzení</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Warning</source>
        <translation>Upozornění</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Information</source>
        <translation>Informace</translation>
    </message>
</context>
<context>
    <name>glyx::SelectedAllMenu</name>
    <message>
        <location filename="../src/app/SelectedAllMenu.h" line="+30"/>
        <source>Selected</source>
        <translation>Vybrané</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All</source>
        <translation>Všechny</translation>
    </message>
</context>
<context>
    <name>glyx::TCopyCommands</name>
    <message>
        <location filename="../src/app/CopyCommands.cpp" line="+27"/>
        <source>Image %1 of %2 cannot be decoded</source>
        <translation>Obrázek %1 z %2 nelze dekódovat</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Copied the %1 x %2 image of %3</source>
        <translation>Zkopírován obrázek %1 x %2 z %3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>the icon</source>
        <translation>ikony</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1 cannot be copied: %2</source>
        <translation>%1 nelze zkopírovat: %2</translation>
    </message>
</context>
<context>
    <name>glyx::TCursorThemeCommands</name>
    <message>
        <location filename="../src/app/CursorThemeCommands.cpp" line="+24"/>
        <source>Install as cursor theme…</source>
        <translation>Instalovat jako motiv kurzorů…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove cursor theme</source>
        <translation>Odebrat motiv kurzorů</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Cursor theme &quot;%1&quot; installed in %2; choose it in the desktop&apos;s settings</source>
        <translation>Motiv kurzorů „%1“ je nainstalován v %2; zvolte jej v nastavení pracovního prostředí</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Cursor theme &quot;%1&quot; removed</source>
        <translation>Motiv kurzorů „%1“ byl odebrán</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cursor theme &quot;%1&quot; not removed: %2</source>
        <translation>Motiv kurzorů „%1“ nebyl odebrán: %2</translation>
    </message>
</context>
<context>
    <name>glyx::TCursorThemeDlg</name>
    <message>
        <location filename="../src/app/CursorThemeDlg.cpp" line="+37"/>
        <source>Normal Select</source>
        <translation>Normální výběr</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help Select</source>
        <translation>Výběr nápovědy</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Working in Background</source>
        <translation>Práce na pozadí</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Busy</source>
        <translation>Zaneprázdněno</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Precision Select</source>
        <translation>Přesný výběr</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Text Select</source>
        <translation>Výběr textu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Handwriting</source>
        <translation>Rukopis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unavailable</source>
        <translation>Nedostupné</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vertical Resize</source>
        <translation>Svislá změna velikosti</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Horizontal Resize</source>
        <translation>Vodorovná změna velikosti</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diagonal Resize 1</source>
        <translation>Úhlopříčná změna velikosti 1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Diagonal Resize 2</source>
        <translation>Úhlopříčná změna velikosti 2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move</source>
        <translation>Přesunout</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Alternate Select</source>
        <translation>Alternativní výběr</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Link Select</source>
        <translation>Výběr odkazu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Location Select</source>
        <translation>Výběr umístění</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Person Select</source>
        <translation>Výběr osoby</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Install as cursor theme</source>
        <translation>Instalovat jako motiv kurzorů</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Name:</source>
        <translation>Název:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sizes:</source>
        <translation>Velikosti:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Preview at:</source>
        <translation>Velikost náhledu:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Install</source>
        <translation>Instalovat</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>missing</source>
        <translation>chybí</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Sizes are numbers of pixels from 8 to 256, separated by commas</source>
        <translation>Velikosti jsou počty pixelů od 8 do 256 oddělené čárkami</translation>
    </message>
</context>
<context>
    <name>glyx::TDesktopEntryCommands</name>
    <message>
        <location filename="../src/app/DesktopEntryCommands.cpp" line="+36"/>
        <source>Add to applications menu…</source>
        <translation>Přidat do nabídky aplikací…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove from applications menu</source>
        <translation>Odebrat z nabídky aplikací</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>&quot;%1&quot; is in the applications menu: %2</source>
        <translation>„%1“ je v nabídce aplikací: %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The menu entry was not removed: %1: %2</source>
        <translation>Položka nabídky nebyla odebrána: %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The menu entry was not removed: %1</source>
        <translation>Položka nabídky nebyla odebrána: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 has no entry in the applications menu</source>
        <translation>%1 nemá v nabídce aplikací žádnou položku</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Removed from the applications menu: %1</source>
        <translation>Odebráno z nabídky aplikací: %1</translation>
    </message>
</context>
<context>
    <name>glyx::TDesktopEntryDlg</name>
    <message>
        <location filename="../src/app/DesktopEntryDlg.cpp" line="+53"/>
        <source>Add to applications menu</source>
        <translation>Přidat do nabídky aplikací</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Name:</source>
        <translation>&amp;Název:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Icon:</source>
        <translation>&amp;Ikona:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The command that runs the program: wine, a Wine of its own, or a command such as &quot;flatpak run org.winehq.Wine&quot;</source>
        <translation>Příkaz, který program spustí: wine, vlastní Wine nebo příkaz jako „flatpak run org.winehq.Wine“</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Run with:</source>
        <translation>&amp;Spustit pomocí:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Wine&apos;s default prefix</source>
        <translation>Výchozí prefix Wine</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose the Wine prefix&apos;s folder</source>
        <translation>Vyberte složku prefixu Wine</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Wine &amp;prefix:</source>
        <translation>&amp;Prefix Wine:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The entry goes to %1/%2.desktop</source>
        <translation>Položka bude uložena do %1/%2.desktop</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>#%1 (cannot be read)</source>
        <translation>#%1 (nelze přečíst)</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>#%1   %2 pixels</source>
        <translation>#%1   %2 pixelů</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>#%1</source>
        <translation>#%1</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Wine prefix</source>
        <translation>Prefix Wine</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The menu entry was not added.

</source>
        <translation>Položka nabídky nebyla přidána.

</translation>
    </message>
</context>
<context>
    <name>glyx::TDragOut</name>
    <message>
        <location filename="../src/app/DragOut.cpp" line="+93"/>
        <source>The folder %1 cannot be made</source>
        <translation>Složku %1 nelze vytvořit</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Left out of the drag: </source>
        <translation>Vynecháno z přetažení: </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Image %1 of %2 cannot be decoded</source>
        <translation>Obrázek %1 z %2 nelze dekódovat</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 cannot be written</source>
        <translation>%1 nelze zapsat</translation>
    </message>
</context>
<context>
    <name>glyx::TExportCommands</name>
    <message>
        <location filename="../src/app/ExportCommands.cpp" line="+51"/>
        <source>Icons (*.ico)</source>
        <translation>Ikony (*.ico)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Apple icons (*.icns)</source>
        <translation>Ikony Apple (*.icns)</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+4"/>
        <location line="+4"/>
        <source>All files (*)</source>
        <translation>Všechny soubory (*)</translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmapy (*.bmp)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Portable Network Graphics (*.png)</source>
        <translation>Portable Network Graphics (*.png)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save to Icon</source>
        <translation>Uložit jako ikonu</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save to PNG</source>
        <translation>Uložit jako PNG</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save to Icon...</source>
        <translation>Uložit jako ikonu...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save to Bitmap...</source>
        <translation>Uložit jako bitmapu...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save to PNG...</source>
        <translation>Uložit jako PNG...</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Select target</source>
        <translation>Vyberte cíl</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Saving icons...</source>
        <translation>Ukládání ikon...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <location line="+14"/>
        <source> (icon %1)</source>
        <translation> (ikona %1)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1 written to %2</source>
        <translation>Zapsáno do %2: %1</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n icon(s) could not be read and was/were skipped:
%1</source>
        <translation>
            <numerusform>%n ikonu nelze přečíst, byla přeskočena:
%1</numerusform>
            <numerusform>%n ikony nelze přečíst, byly přeskočeny:
%1</numerusform>
            <numerusform>%n ikon nelze přečíst, byly přeskočeny:
%1</numerusform>
        </translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Saved %1</source>
        <translation>Uloženo %1</translation>
    </message>
</context>
<context>
    <name>glyx::TFileListModel</name>
    <message>
        <location filename="../src/app/FileListModel.cpp" line="+62"/>
        <source>Filename</source>
        <translation>Název souboru</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Icons</source>
        <translation>Ikony</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Modified</source>
        <translation>Změněno</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Size [KB]</source>
        <translation>Velikost [KB]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Location</source>
        <translation>Umístění</translation>
    </message>
</context>
<context>
    <name>glyx::TFileListPanel</name>
    <message>
        <location filename="../src/app/FileListPanel.cpp" line="+43"/>
        <source>Files with icons</source>
        <translation>Soubory s ikonami</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Add to view</source>
        <translation>Přidat do zobrazení</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Refresh</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Reading %1...</source>
        <translation>Čtení %1...</translation>
    </message>
    <message numerus="yes">
        <location line="+173"/>
        <source>... and %n more</source>
        <translation>
            <numerusform>... a %n další</numerusform>
            <numerusform>... a %n další</numerusform>
            <numerusform>... a %n dalších</numerusform>
        </translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Files not shown</source>
        <translation>Nezobrazené soubory</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Not shown: </source>
        <translation>Nezobrazeno: </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Not shown: %1 and %n more - click for the list</source>
        <translation>
            <numerusform>Nezobrazeno: %1 a %n další - seznam po kliknutí</numerusform>
            <numerusform>Nezobrazeno: %1 a %n další - seznam po kliknutí</numerusform>
            <numerusform>Nezobrazeno: %1 a %n dalších - seznam po kliknutí</numerusform>
        </translation>
    </message>
    <message>
        <location line="-174"/>
        <source>Files: %1    Icons: %2</source>
        <translation>Soubory: %1    Ikony: %2</translation>
    </message>
    <message>
        <location line="+130"/>
        <source>Examined: %1    %2    %3</source>
        <translation>Prohledáno: %1    %2    %3</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Files that could not be read</source>
        <translation>Soubory, které nelze přečíst</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Finalizing...</source>
        <translation>Dokončování...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search time: </source>
        <translation>Doba hledání: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Search cancelled    </source>
        <translation>Hledání zrušeno    </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No files with icons found    </source>
        <translation>Nenalezeny žádné soubory s ikonami    </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>    Unreadable: %1 - click for the list</source>
        <translation>    Nečitelné: %1 - seznam po kliknutí</translation>
    </message>
    <message>
        <location filename="../src/app/SearchRun.cpp" line="+56"/>
        <source>a broken link</source>
        <translation>nefunkční odkaz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not found</source>
        <translation>nenalezeno</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>a folder</source>
        <translation>je to složka</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>not a regular file</source>
        <translation>není běžný soubor</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>no icons in it</source>
        <translation>neobsahuje žádné ikony</translation>
    </message>
</context>
<context>
    <name>glyx::TFlipPanel</name>
    <message>
        <location filename="../src/components/FlipPanel.cpp" line="+53"/>
        <source>Fold &quot;%1&quot;</source>
        <translation>Sbalit „%1“</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unfold &quot;%1&quot;</source>
        <translation>Rozbalit „%1“</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click to fold</source>
        <translation>Kliknutím sbalíte</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Click to open</source>
        <translation>Kliknutím rozbalíte</translation>
    </message>
</context>
<context>
    <name>glyx::TFolderPanel</name>
    <message>
        <location filename="../src/app/FolderPanel.cpp" line="+54"/>
        <source>Enter path and press Enter</source>
        <translation>Zadejte cestu a stiskněte Enter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Folder path</source>
        <translation>Cesta ke složce</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Refresh tree</source>
        <translation>Obnovit strom</translation>
    </message>
    <message>
        <location line="+164"/>
        <location line="+5"/>
        <source>Folder not found: </source>
        <translation>Složka nenalezena: </translation>
    </message>
    <message>
        <location line="-155"/>
        <source>Folders</source>
        <translation>Složky</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Persistent layout</source>
        <translation>Pamatovat rozvržení</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Clear previous selection</source>
        <translation>Zrušit předchozí výběr</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Display only 32bit icons (slower)</source>
        <translation>Zobrazit jen 32bitové ikony (pomalejší)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Classic libraries (no 256-pixel images)</source>
        <translation>Klasické knihovny (bez obrázků 256 px)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Libraries that open on systems before Windows Vista: icons leave out their 256-pixel and PNG-stored images</source>
        <translation>Knihovny, které se otevřou i v systémech před Windows Vista: ikony vynechají obrázky 256 pixelů a obrázky uložené jako PNG</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keep the window&apos;s size, panels and columns, the theme, the thumbnails&apos; size, the folder shown and the export colour for the next start</source>
        <translation>Zachovat pro příští spuštění velikost okna, panely a sloupce, motiv, velikost náhledů, zobrazenou složku a barvu pro export</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Search</source>
        <translation>Hledání</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Folder to search</source>
        <translation>Prohledávaná složka</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+4"/>
        <source>Select folder</source>
        <translation>Vyberte složku</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>File mask:</source>
        <translation>Maska souborů:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>File mask</source>
        <translation>Maska souborů</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Clear previous results</source>
        <translation>Smazat předchozí výsledky</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Include subfolders</source>
        <translation>Včetně podsložek</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ignore duplicate files</source>
        <translation>Přeskočit duplicitní soubory</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add all found icons to view</source>
        <translation>Zobrazit všechny nalezené ikony</translation>
    </message>
    <message>
        <location line="+10"/>
        <location line="+109"/>
        <source>START</source>
        <translation>HLEDAT</translation>
    </message>
    <message>
        <location line="-67"/>
        <location line="+23"/>
        <source>Reading %1...</source>
        <translation>Čtení %1...</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
</context>
<context>
    <name>glyx::TIconPreview</name>
    <message>
        <location filename="../src/app/IconPreview.cpp" line="+55"/>
        <source>Preview</source>
        <translation>Náhled</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Zoom out (-, Ctrl+wheel)</source>
        <translation>Zmenšit (-, Ctrl+kolečko)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Zoom in (+, Ctrl+wheel)</source>
        <translation>Zvětšit (+, Ctrl+kolečko)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Actual size</source>
        <translation>Skutečná velikost</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fit</source>
        <translation>Přizpůsobit</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Fit the window</source>
        <translation>Přizpůsobit oknu</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checkerboard</source>
        <translation>Šachovnice</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>White</source>
        <translation>Bílá</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Black</source>
        <translation>Černá</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Other colour...</source>
        <translation>Jiná barva...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Image</source>
        <translation>Obrázek</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>%1 - image %2 of %3</source>
        <translation>%1 - obrázek %2 z %3</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>%1 x %2 - %3 bit - %4 - %5 %</source>
        <translation>%1 x %2 - %3bit - %4 - %5 %</translation>
    </message>
    <message>
        <location line="+9"/>
        <source> - cannot be decoded</source>
        <translation> - nelze dekódovat</translation>
    </message>
</context>
<context>
    <name>glyx::TIconViewPanel</name>
    <message>
        <location filename="../src/app/IconViewPanel.cpp" line="+64"/>
        <source>Filter by name (Ctrl+L)</source>
        <translation>Filtrovat podle názvu (Ctrl+L)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Filter by name</source>
        <translation>Filtrovat podle názvu</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Icons</source>
        <translation>Ikony</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>%1 cannot be shown: %2</source>
        <translation>%1 nelze zobrazit: %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Remove from View</source>
        <translation>Odebrat ze zobrazení</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Loading %1 [%2]...please wait</source>
        <translation>Načítání %1 [%2]... čekejte prosím</translation>
    </message>
    <message>
        <location line="+207"/>
        <location line="+15"/>
        <source>%1 of %2 selected</source>
        <translation>vybráno %1 z %2</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>%1 of %2</source>
        <translation>%1 z %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1, %2 selected</source>
        <translation>%1, vybráno %2</translation>
    </message>
</context>
<context>
    <name>glyx::TImageListPanel</name>
    <message>
        <location filename="../src/app/ImageListPanel.cpp" line="+133"/>
        <source>Right-click to menu</source>
        <translation>Pravým tlačítkem otevřete nabídku</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images of the icon</source>
        <translation>Obrázky ikony</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The popup menu opens with the right button or the menu key</source>
        <translation>Místní nabídka se otevře pravým tlačítkem nebo klávesou nabídky</translation>
    </message>
    <message numerus="yes">
        <location line="+64"/>
        <source>%1 - %n image(s)</source>
        <translation>
            <numerusform>%1 - %n obrázek</numerusform>
            <numerusform>%1 - %n obrázky</numerusform>
            <numerusform>%1 - %n obrázků</numerusform>
        </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>[%1] %2 %3 x %4 - %5bit</source>
        <translation>[%1] %2 %3 x %4 - %5bit</translation>
    </message>
</context>
<context>
    <name>glyx::TLMFlatForm</name>
    <message>
        <location filename="../src/components/layout/FlatForm.cpp" line="+56"/>
        <source>Restore</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move</source>
        <translation>Přesunout</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>Velikost</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Minimize</source>
        <translation>Minimalizovat</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Maximize</source>
        <translation>Maximalizovat</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>glyx::TLibraryCommands</name>
    <message>
        <location filename="../src/app/LibraryCommands.cpp" line="+62"/>
        <source>%1 (%2, icon %3)</source>
        <translation>%1 (%2, ikona %3)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: image %2x%3, %4 bits%5</source>
        <translation>%1: obrázek %2x%3, %4bit%5</translation>
    </message>
    <message numerus="yes">
        <location line="+14"/>
        <source>... and %n more</source>
        <translation>
            <numerusform>... a %n další</numerusform>
            <numerusform>... a %n další</numerusform>
            <numerusform>... a %n dalších</numerusform>
        </translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Library %1 not saved: no icon could be added.</source>
        <translation>Knihovna %1 nebyla uložena: nepodařilo se přidat žádnou ikonu.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Library %1 saved: %2 bytes
%3 saved.</source>
        <translation>Knihovna %1 uložena: %2 bajtů
Uloženo: %3.</translation>
    </message>
    <message numerus="yes">
        <location line="+10"/>
        <source>%n icon(s) left out</source>
        <translation>
            <numerusform>Vynechána %n ikona</numerusform>
            <numerusform>Vynechány %n ikony</numerusform>
            <numerusform>Vynecháno %n ikon</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n image(s) left out (classic library)</source>
        <translation>
            <numerusform>Vynechán %n obrázek (klasická knihovna)</numerusform>
            <numerusform>Vynechány %n obrázky (klasická knihovna)</numerusform>
            <numerusform>Vynecháno %n obrázků (klasická knihovna)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+6"/>
        <location line="+27"/>
        <location line="+25"/>
        <location line="+139"/>
        <source>Save to library</source>
        <translation>Uložit do knihovny</translation>
    </message>
    <message>
        <location line="-186"/>
        <source>Remove from library</source>
        <translation>Odebrat z knihovny</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Replace</source>
        <translation>Nahradit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add to it</source>
        <translation>Přidat do ní</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The library %1 exists already.

&quot;Replace&quot; makes it a new library of the chosen icons, &quot;Add to it&quot; adds them to the icons it holds. Its present state is kept as a backup either way.</source>
        <translation>Knihovna %1 již existuje.

„Nahradit“ z ní udělá novou knihovnu vybraných ikon, „Přidat do ní“ je přidá k ikonám, které už obsahuje. Její dosavadní stav se v obou případech uchová jako záloha.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Icon libraries (*.icl *.dll)</source>
        <translation>Knihovny ikon (*.icl *.dll)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>All files (*)</source>
        <translation>Všechny soubory (*)</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Library %1 not saved: </source>
        <translation>Knihovna %1 nebyla uložena: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is not a regular file.</source>
        <translation>%1 není běžný soubor.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 cannot be read as an icon (%2). Nothing was written.</source>
        <translation>%1 nelze přečíst jako ikonu (%2). Nic nebylo zapsáno.</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>cannot be read: </source>
        <translation>nelze přečíst: </translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cancelling...</source>
        <translation>Ruší se...</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Saving icons to %1: %2 of %3</source>
        <translation>Ukládání ikon do %1: %2 z %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Writing %1</source>
        <translation>Zapisuje se %1</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Do you want to remove icon &quot;%1&quot; from library %2?</source>
        <translation>Chcete odebrat ikonu „%1“ z knihovny %2?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Do you want to remove %1 from library %2?</source>
        <translation>Chcete odebrat %1 z knihovny %2?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do you want to remove %1 from %2 libraries?</source>
        <translation>Chcete odebrat %1 z %2 knihoven?</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Icons not removed from %1: </source>
        <translation>Ikony nebyly odebrány z %1: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the library holds none of them.</source>
        <translation>knihovna žádnou z nich neobsahuje.</translation>
    </message>
</context>
<context>
    <name>glyx::TThumbnailGrid</name>
    <message>
        <location filename="../src/components/ThumbnailGridAccessible.cpp" line="+52"/>
        <source>Icon %1 of %2</source>
        <translation>Ikona %1 z %2</translation>
    </message>
</context>
<context>
    <name>glyx::TWindowFrame</name>
    <message>
        <location filename="../src/app/WindowFrame.cpp" line="+120"/>
        <source>Brown</source>
        <translation>Hnědý</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue</source>
        <translation>Modrý</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green</source>
        <translation>Zelený</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>Červený</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dark</source>
        <translation>Tmavý</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gray</source>
        <translation>Šedý</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>Fialový</translation>
    </message>
    <message>
        <location line="+159"/>
        <source>About</source>
        <translation>O programu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Theme</source>
        <translation>Motiv</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Minimize</source>
        <translation>Minimalizovat</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maximize/Restore</source>
        <translation>Maximalizovat/Obnovit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <location line="+151"/>
        <source>Process working set size</source>
        <translation>Velikost pracovní sady procesu</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Click for the list of files and reasons</source>
        <translation>Kliknutím zobrazíte seznam souborů a důvodů</translation>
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
        <translation>O programu</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Version</source>
        <translation>Verze</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot get update information.</source>
        <translation>Nelze získat informace o verzi</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>You use latest version.</source>
        <translation>Máte poslední verzi.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New version %1 available. Click here to download it.</source>
        <translation>Nová verze %1 je k dispozici. Pokud ji chcete stáhnout, klikněte zde.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>License: %1</source>
        <translation>Licence: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Runs on Qt %1 and libspng %2.</source>
        <translation>Běží na Qt %1 a libspng %2.</translation>
    </message>
    <message>
        <location line="+135"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Click to read the licence</source>
        <translation>Kliknutím zobrazíte text licence</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Checking for update...</source>
        <translation>Hledá se aktualizace...</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Licence text</source>
        <translation>Text licence</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
</context>
<context>
    <name>glyx::Tdlg_glyx_Color</name>
    <message>
        <location filename="../src/app/ColorDlg.cpp" line="+40"/>
        <source>Black</source>
        <translation>Černá</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maroon</source>
        <translation>Kaštanová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Green</source>
        <translation>Zelená</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Olive</source>
        <translation>Olivová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Navy</source>
        <translation>Námořnická modř</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Purple</source>
        <translation>Purpurová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Teal</source>
        <translation>Modrozelená</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Gray</source>
        <translation>Šedá</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Silver</source>
        <translation>Stříbrná</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Red</source>
        <translation>Červená</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lime</source>
        <translation>Limetková</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Yellow</source>
        <translation>Žlutá</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Blue</source>
        <translation>Modrá</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fuchsia</source>
        <translation>Fuchsiová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Aqua</source>
        <translation>Azurová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>White</source>
        <translation>Bílá</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Money Green</source>
        <translation>Mentolová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sky Blue</source>
        <translation>Blankytná</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cream</source>
        <translation>Krémová</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Medium Gray</source>
        <translation>Středně šedá</translation>
    </message>
    <message>
        <location line="+73"/>
        <location line="+142"/>
        <source>Select background color</source>
        <translation>Výběr barvy pozadí</translation>
    </message>
    <message>
        <location line="-136"/>
        <source>Image over the background color</source>
        <translation>Obrázek na barvě pozadí</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Background color</source>
        <translation>Barva pozadí</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>More colors</source>
        <translation>Další barvy</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Transparent</source>
        <translation>Průhledné</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Keep the image&apos;s own transparency in the PNG file</source>
        <translation>Zachovat v souboru PNG vlastní průhlednost obrázku</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Bg color:</source>
        <translation>Barva pozadí:</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Cursor color: %1</source>
        <translation>Barva pod kurzorem: %1</translation>
    </message>
</context>
<context>
    <name>glyx::Twnd_glyx_Main</name>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="+66"/>
        <location line="+345"/>
        <source>Layout settings: %1</source>
        <translation>Nastavení rozvržení: %1</translation>
    </message>
    <message>
        <location line="-236"/>
        <source>Resize the folder pane</source>
        <translation>Změnit šířku panelu složek</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Resize the image list</source>
        <translation>Změnit velikost seznamu obrázků</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Resize the file list</source>
        <translation>Změnit velikost seznamu souborů</translation>
    </message>
    <message>
        <location line="+70"/>
        <location line="+38"/>
        <source>%1 cannot be shown: %2</source>
        <translation>%1 nelze zobrazit: %2</translation>
    </message>
    <message>
        <location line="+61"/>
        <source>The settings file was damaged; it was kept as %1 and the defaults are used.</source>
        <translation>Soubor nastavení byl poškozen; byl ponechán jako %1 a použije se výchozí nastavení.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The settings file %1 cannot be read; the defaults are used.</source>
        <translation>Soubor nastavení %1 nelze přečíst; použije se výchozí nastavení.</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>A lot of icons are about to be added to the view. It can take a long time. Are you sure?</source>
        <translation>Do zobrazení se chystá přidat velké množství ikon. Může to trvat dlouho. Opravdu pokračovat?</translation>
    </message>
</context>
</TS>
