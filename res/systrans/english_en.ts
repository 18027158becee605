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
    <name>CCameraWorkbook</name>
    <message>
        <source>表格行数超过上限 %1</source>
        <translation>The sheet has more than %1 rows</translation>
    </message>
    <message>
        <source>工作表内容无法解析</source>
        <translation>The sheet cannot be read</translation>
    </message>
    <message>
        <source>文件不是有效的 .xlsx 工作簿</source>
        <translation>The file is not a valid .xlsx workbook</translation>
    </message>
    <message>
        <source>工作簿的文本表无法读取</source>
        <translation>The texts of the workbook cannot be read</translation>
    </message>
    <message>
        <source>工作簿中没有可读取的工作表</source>
        <translation>The workbook has no sheet that can be read</translation>
    </message>
    <message>
        <source>文件不是有效的 .xls 工作簿</source>
        <translation>The file is not a valid .xls workbook</translation>
    </message>
    <message>
        <source>工作表没有表头行</source>
        <translation>The sheet has no header row</translation>
    </message>
    <message>
        <source>工作表缺少列 %1</source>
        <translation>The sheet has no column %1</translation>
    </message>
    <message>
        <source>无法打开文件 %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>文件不是 Excel 工作簿（.xlsx 或 .xls）</source>
        <translation>The file is not an Excel workbook (.xlsx or .xls)</translation>
    </message>
    <message>
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>导出只生成 .xlsx 工作簿</source>
        <translation>Export writes .xlsx workbooks only</translation>
    </message>
</context>
<context>
    <name>CenterCtrlWidgetData</name>
    <message>
        <source>全部指令</source>
        <translation>All</translation>
    </message>
    <message>
        <source>空调</source>
        <translation>Air conditioner</translation>
    </message>
    <message>
        <source>多功能卡</source>
        <translation>Multi-function card</translation>
    </message>
    <message>
        <source>继电器</source>
        <translation>Relay</translation>
    </message>
    <message>
        <source>电脑</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Others</translation>
    </message>
</context>
<context>
    <name>CIPCListWidgetData</name>
    <message>
        <source>所有IPC</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>CSignalListWidgetData</name>
    <message>
        <source>所有信号源</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>CSpliceSettingsWidgetData</name>
    <message>
        <source>屏组</source>
        <translation>Group</translation>
    </message>
</context>
</TS>
