<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Korvane</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>FenwarraKorvane</source>
        <translation>FenwarraKorvane</translation>
    </message>
    <message>
        <source>Orlenta V1.1</source>
        <translation>Orlenta V1.1</translation>
    </message>
    <message>
        <source>Ostrelle可视化管理软件</source>
        <translation>Ostrelle可视化管理软件</translation>
    </message>
    <message>
        <source>Sivrane</source>
        <translation>Sivrane</translation>
    </message>
    <message>
        <source>PelluskKorvane</source>
        <translation>PelluskKorvane</translation>
    </message>
    <message>
        <source>Marrowin Cloud Technology Co.</source>
        <translation>Marrowin Cloud Technology Co.</translation>
    </message>
    <message>
        <source>Velstra Co.</source>
        <translation>Velstra Co.</translation>
    </message>
    <message>
        <source>Darnvik Technology Co.</source>
        <translation>Darnvik Technology Co.</translation>
    </message>
    <message>
        <source>Sendrake Technology Co.</source>
        <translation>Sendrake Technology Co.</translation>
    </message>
    <!-- device-node store: filter lists -->
    <message>
        <source>所有类型</source>
        <translation>所有类型</translation>
    </message>
    <message>
        <source>解码节点</source>
        <translation>解码节点</translation>
    </message>
    <message>
        <source>编码节点</source>
        <translation>编码节点</translation>
    </message>
    <message>
        <source>所有模式</source>
        <translation>所有模式</translation>
    </message>
    <message>
        <source>大屏</source>
        <translation>大屏</translation>
    </message>
    <message>
        <source>坐席</source>
        <translation>坐席</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>矩阵</translation>
    </message>
</context>
</TS>
