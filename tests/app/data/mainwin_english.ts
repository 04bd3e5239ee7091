<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>hxMainWin</name>
    <message>
        <source>开始检测</source>
        <translation>Start detection</translation>
    </message>
    <message>
        <source>后台运行</source>
        <translation>Run in background</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software version</translation>
    </message>
</context>
</TS>
