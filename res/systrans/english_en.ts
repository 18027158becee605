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
<context>
    <name>CCustomDialog</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CMessageDialog</name>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导入成功: </source>
        <translation>Imported successfully: </translation>
    </message>
    <message>
        <source>信号源</source>
        <translation>Signal source</translation>
    </message>
    <message>
        <source>失败原因</source>
        <translation>Failure reason</translation>
    </message>
    <message>
        <source>ID重复</source>
        <translation>Duplicate ID</translation>
    </message>
    <message>
        <source>ID为0</source>
        <translation>ID is 0</translation>
    </message>
    <message>
        <source>上传失败</source>
        <translation>Upload failed</translation>
    </message>
</context>
<context>
    <name>CNewGroupItemDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>名称已重复，请重新输入</source>
        <translation>Name already exists. Please enter a different name.</translation>
    </message>
</context>
<context>
    <name>CDeleteConfirmDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CNormalLayoutDlg</name>
    <message>
        <source>常用布局模板</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CNormalLayoutPaint</name>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>COutputTestDlg</name>
    <message>
        <source>输出测试</source>
        <translation>Output test</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CReplaceSignalTips</name>
    <message>
        <source>替换当前信号源</source>
        <translation>Replace</translation>
    </message>
</context>
<context>
    <name>CNodeHeaderView</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>节点名称</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>连接状态</source>
        <translation>Connection status</translation>
    </message>
</context>
<context>
    <name>CNodeTableDelegate</name>
    <message>
        <source>解码节点</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>编码节点</source>
        <translation>Encoder</translation>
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
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
</context>
</TS>
