<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>Korvane</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>FenwarraKorvane</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>Ostrelle可视化管理软件</source>
        <translation>Korvane</translation>
    </message>
    <message>
        <source>PelluskKorvane</source>
        <translation>Quellis</translation>
    </message>
    <message>
        <source>Marrowin Cloud Technology Co.</source>
        <translation>Marrowin Cloud Tech Ltd.</translation>
    </message>
    <message>
        <source>Darnvik Technology Co.</source>
        <translation>Darnvik Technology Co., Ltd.</translation>
    </message>
    <message>
        <source>Sendrake Technology Co.</source>
        <translation>Sendrake Group Co., Ltd.</translation>
    </message>
    <!-- device-node store: filter lists -->
    <message>
        <source>所有类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>解码节点</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>编码节点</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>所有模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>大屏</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>坐席</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>矩阵</source>
        <translation>Video matrix</translation>
    </message>
</context>
</TS>
