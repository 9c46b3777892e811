<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>kez::TrainerIni</name>
    <message>
        <source>The folder of %1 cannot be created.</source>
        <translation>无法创建 %1 所在的文件夹。</translation>
    </message>
    <message>
        <source>%1 could not be written (the disk may be full or read-only).</source>
        <translation>无法写入 %1（磁盘可能已满或为只读）。</translation>
    </message>
</context>
</TS>
