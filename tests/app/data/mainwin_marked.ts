<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>hxMainWin</name>
    <message>
        <source>开始检测</source>
        <translation>开始检测（已翻译）</translation>
    </message>
    <message>
        <source>后台运行</source>
        <translation>后台运行（已翻译）</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>软件版本（已翻译）</translation>
    </message>
</context>
</TS>
