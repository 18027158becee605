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
    <name>CApplayBaseDlg</name>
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
    <name>ListHeaderView</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
</context>
<context>
    <name>TextEdit</name>
    <message>
        <source>在此输入文本</source>
        <translation>Enter text here.</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>验证账号密码</source>
        <translation>Account verification</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>账号输入不能为空</source>
        <translation>Account cannot be empty.</translation>
    </message>
    <message>
        <source>密码输入不能为空</source>
        <translation>Password cannot be empty.</translation>
    </message>
</context>
<context>
    <name>CGroupListHasDeleteWidget</name>
    <message>
        <source>搜索名称或IP</source>
        <translation>Search name or IP</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>CCommonSigSrcListWidget</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>已使用节点</source>
        <translation>Used nodes</translation>
    </message>
    <message>
        <source>未使用节点</source>
        <translation>Unused nodes</translation>
    </message>
</context>
<context>
    <name>ColorDialog</name>
    <message>
        <source>颜色编辑器</source>
        <translation>Color picker</translation>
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
    <name>CFramelessDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>CTitleBar</name>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximun</source>
        <translation>Maximun</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
