<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>hxMainWin</name>
    <message>
        <source>开始检测</source>
        <translation>Start detection</translation>
    </message>
</context>
</TS>
