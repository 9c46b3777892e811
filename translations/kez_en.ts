<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>kez::TrainerIni</name>
    <message>
        <source>The folder of %1 cannot be created.</source>
        <translation>The folder of %1 cannot be created.</translation>
    </message>
    <message>
        <source>%1 could not be written (the disk may be full or read-only).</source>
        <translation>%1 could not be written (the disk may be full or read-only).</translation>
    </message>
</context>
</TS>
