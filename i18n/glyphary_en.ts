<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>glyx::Counted</name>
    <message numerus="yes">
        <location filename="../src/app/CountedNoun.h" line="+14"/>
        <source>%n icon(s)</source>
        <translation>
            <numerusform>%n icon</numerusform>
            <numerusform>%n icons</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n image(s)</source>
        <translation>
            <numerusform>%n image</numerusform>
            <numerusform>%n images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n icon file(s)</source>
        <translation>
            <numerusform>%n icon file</numerusform>
            <numerusform>%n icon files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n PNG file(s)</source>
        <translation>
            <numerusform>%n PNG file</numerusform>
            <numerusform>%n PNG files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glyx::TExportCommands</name>
    <message numerus="yes">
        <location filename="../src/app/ExportCommands.cpp" line="+182"/>
        <source>%n icon(s) could not be read and was/were skipped:
%1</source>
        <translation>
            <numerusform>%n icon could not be read and was skipped:
%1</numerusform>
            <numerusform>%n icons could not be read and were skipped:
%1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glyx::TFileListPanel</name>
    <message numerus="yes">
        <location filename="../src/app/FileListPanel.cpp" line="+308"/>
        <source>... and %n more</source>
        <translation>
            <numerusform>... and %n more</numerusform>
            <numerusform>... and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+32"/>
        <source>Not shown: %1 and %n more - click for the list</source>
        <translation>
            <numerusform>Not shown: %1 and %n more - click for the list</numerusform>
            <numerusform>Not shown: %1 and %n more - click for the list</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glyx::TImageListPanel</name>
    <message numerus="yes">
        <location filename="../src/app/ImageListPanel.cpp" line="+199"/>
        <source>%1 - %n image(s)</source>
        <translation>
            <numerusform>%1 - %n image</numerusform>
            <numerusform>%1 - %n images</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>glyx::TLibraryCommands</name>
    <message numerus="yes">
        <location filename="../src/app/LibraryCommands.cpp" line="+83"/>
        <source>... and %n more</source>
        <translation>
            <numerusform>... and %n more</numerusform>
            <numerusform>... and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+23"/>
        <source>%n icon(s) left out</source>
        <translation>
            <numerusform>%n icon left out</numerusform>
            <numerusform>%n icons left out</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n image(s) left out (classic library)</source>
        <translation>
            <numerusform>%n image left out (classic library)</numerusform>
            <numerusform>%n images left out (classic library)</numerusform>
        </translation>
    </message>
</context>
</TS>
