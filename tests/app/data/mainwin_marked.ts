<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>hxMainWin</name>
    <message>
        <source>开始检测</source>
        <translation>开始检测（已翻译）</translation>
    </message>
</context>
</TS>
