<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CSaveFailureNotice</name>
    <message>
        <source>无法保存 %1（%2）：本次运行中更改的设置和记住的账号下次启动时不会保留。</source>
        <translation>%1 could not be saved (%2): settings and remembered accounts changed in this run will not be kept for the next start.</translation>
    </message>
</context>
<context>
    <name>CScrnGroupPaintWidget</name>
    <message>
        <source>屏组管理</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>请在下方新增或选择屏组进行配置</source>
        <translation>Please add or select a screen group below for configuration.</translation>
    </message>
    <message>
        <source>新建屏组</source>
        <translation>New screen group</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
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
    <name>CSeatGridPaintWidget</name>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>删除绑定节点</source>
        <translation>Delete binding node</translation>
    </message>
    <message>
        <source>是否删除所选绑定节点?</source>
        <translation>Do you want to delete the selected binding node?</translation>
    </message>
</context>
<context>
    <name>CSeatLayoutWidget</name>
    <message>
        <source>从右侧输出节点列表选择节点拖入此绑定</source>
        <translation>Drag a node from Output nodes on the right to this area for binding.</translation>
    </message>
    <message>
        <source>常用布局模板</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>清空坐席</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存坐席</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>CSeatSettingsWidget</name>
    <message>
        <source>坐席列表</source>
        <translation>KVM workstations</translation>
    </message>
    <message>
        <source>输出节点列表</source>
        <translation>Output nodes</translation>
    </message>
    <message>
        <source>坐席数据已被修改</source>
        <translation>KVM workstation data has been modified.</translation>
    </message>
    <message>
        <source>坐席最大数量为 %1</source>
        <translation>You can add up to %1 KVM workstations.</translation>
    </message>
    <message>
        <source>新建坐席</source>
        <translation>New KVM workstation</translation>
    </message>
    <message>
        <source>坐席名称</source>
        <translation>KVM workstation name</translation>
    </message>
    <message>
        <source>坐席</source>
        <translation>WKS</translation>
    </message>
    <message>
        <source>新建成功</source>
        <translation>Created successfully.</translation>
    </message>
    <message>
        <source>新建失败</source>
        <translation>Creation failed.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>删除坐席</source>
        <translation>Delete KVM workstation</translation>
    </message>
    <message>
        <source>是否删除所选坐席?</source>
        <translation>Do you want to delete the selected KVM workstation?</translation>
    </message>
    <message>
        <source>坐席正在通话中，删除坐席失败</source>
        <translation>Failed to delete KVM workstation. The KVM workstation is currently on a call.</translation>
    </message>
    <message>
        <source>删除坐席失败</source>
        <translation>Failed to delete KVM workstation.</translation>
    </message>
    <message>
        <source>清空坐席</source>
        <translation>Clear KVM workstation</translation>
    </message>
    <message>
        <source>是否清空所选坐席下所有节点?</source>
        <translation>Do you want to clear all nodes of the selected KVM workstation?</translation>
    </message>
    <message>
        <source>当前坐席主屏幕(第一块屏幕)未配置节点，请配置后保存设置</source>
        <translation>No nodes are configured on the main screen (primary screen) of the current KVM workstation. Please configure nodes and save your changes.</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
</context>
<context>
    <name>CSpliceSettingsWidget</name>
    <message>
        <source>输出节点列表</source>
        <translation>Output nodes</translation>
    </message>
    <message>
        <source>拼接数据已被修改</source>
        <translation>Splicing data has been modified.</translation>
    </message>
    <message>
        <source>屏组最大数量为 %1</source>
        <translation>You can add up to %1 screen groups.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>屏组名称</source>
        <translation>Screen group name</translation>
    </message>
    <message>
        <source>重命名成功</source>
        <translation>Renamed successfully.</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>删除屏组</source>
        <translation>Delete video wall</translation>
    </message>
    <message>
        <source>确认删除所选屏组?</source>
        <translation>Are you sure you want to delete the selected screen group?</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
    <message>
        <source>屏组名称已被使用</source>
        <translation>Screen group name already exists.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>新建失败</source>
        <translation>Creation failed.</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>新建成功</source>
        <translation>Created successfully.</translation>
    </message>
</context>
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
    <message>
        <source>Orlenta V1.1</source>
        <translation>Orlenta V1.1</translation>
    </message>
    <message>
        <source>Velstra Co.</source>
        <translation>Velstra Co.</translation>
    </message>
    <message>
        <source>Sivrane</source>
        <translation>Sivrane</translation>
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
        <source>管理设备尚未应答</source>
        <translation>No answer from the manager yet</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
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
<context>
    <name>CMatrixManageWidget</name>
    <message>
        <source>视频输入</source>
        <translation>Video input</translation>
    </message>
    <message>
        <source>将视频输入拖拽到右侧视频输出上即可完成视频切换</source>
        <translation>Drag a signal source from Video input to Video output on the right for video switching.</translation>
    </message>
    <message>
        <source>视频输出</source>
        <translation>Video output</translation>
    </message>
    <message>
        <source>将左侧视频输入拖拽到视频输出上即可完成视频切换</source>
        <translation>Drag a signal source from Video input on the left to Video output for video switching.</translation>
    </message>
    <message>
        <source>预监</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>清空输出</source>
        <translation>Clear output</translation>
    </message>
    <message>
        <source>保存场景</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>矩阵数据已被修改</source>
        <translation>Video matrix data has been modified.</translation>
    </message>
    <message>
        <source>场景调用成功</source>
        <translation>Preset loaded successfully.</translation>
    </message>
    <message>
        <source>场景调用失败</source>
        <translation>Failed to load preset.</translation>
    </message>
    <message>
        <source>是否删除场景内所有输出关系?</source>
        <translation>Do you want to delete all outputs in the preset?</translation>
    </message>
    <message>
        <source>清空成功</source>
        <translation>Cleared successfully.</translation>
    </message>
    <message>
        <source>清空失败</source>
        <translation>Clearing failed.</translation>
    </message>
    <message>
        <source>场景最大数量为 %1</source>
        <translation>You can add up to %1 presets.</translation>
    </message>
    <message>
        <source>是否保存为新建场景?</source>
        <translation>Do you want to save it as a new preset?</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>视频切换失败</source>
        <translation>Video switching failed.</translation>
    </message>
    <message>
        <source>解绑成功</source>
        <translation>Unbinding successful.</translation>
    </message>
    <message>
        <source>解绑失败</source>
        <translation>Unbinding failed.</translation>
    </message>
</context>
<context>
    <name>CInputWidget</name>
    <message>
        <source>暂无视频输入</source>
        <translation>No video input.</translation>
    </message>
</context>
<context>
    <name>COutputWidget</name>
    <message>
        <source>暂无视频输出</source>
        <translation>No video output.</translation>
    </message>
    <message>
        <source>管理设备拒绝了视频输出的读取或发来的数据无法解析，正在重新读取…</source>
        <translation>The manager refused the video outputs or sent data that cannot be read, reading them again…</translation>
    </message>
    <message>
        <source>视频输出尚未从管理设备返回</source>
        <translation>The video outputs have not come from the manager yet.</translation>
    </message>
</context>
<context>
    <name>CMatrixGroupListWidget</name>
    <message>
        <source>场景列表</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>场景名称</source>
        <translation>Preset name</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>删除场景</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>是否删除所选场景?</source>
        <translation>Do you want to delete the selected preset?</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
    <message>
        <source>管理设备拒绝了场景列表的读取或发来的数据无法解析，正在重新读取…</source>
        <translation>The manager refused the preset list or sent data that cannot be read, reading it again…</translation>
    </message>
    <message>
        <source>场景列表尚未从管理设备返回</source>
        <translation>The preset list has not come from the manager yet.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>权限已被修改</source>
        <translation>Permission has been modified.</translation>
    </message>
</context>
<context>
    <name>CMainTitleBar</name>
    <message>
        <source>大屏管理</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>分布式管理</source>
        <translation>Distributed management</translation>
    </message>
    <message>
        <source>矩阵管理</source>
        <translation>Video matrix</translation>
    </message>
    <message>
        <source>环境控制管理</source>
        <translation>Central control</translation>
    </message>
    <message>
        <source>中控管理</source>
        <translation>Central control</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>退出登录</source>
        <translation>Log out</translation>
    </message>
</context>
<context>
    <name>CSystemSetWidget</name>
    <message>
        <source>输入源分组</source>
        <translation>Input group</translation>
    </message>
    <message>
        <source>IPC管理</source>
        <translation>IPC</translation>
    </message>
    <message>
        <source>屏组管理</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>坐席管理</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Permission</translation>
    </message>
    <message>
        <source>设备节点</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>KVM信号源</source>
        <translation>KVM source</translation>
    </message>
    <message>
        <source>音视频绑定</source>
        <translation>Audio/video binding</translation>
    </message>
</context>
<context>
    <name>CDeviceNodeWidget</name>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>CAboutDialog</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>CLoginDlg</name>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>登录中</source>
        <translation>Logging in...</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Remember me</translation>
    </message>
    <message>
        <source>中文(Chinese)</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文(English)</source>
        <translation>English</translation>
    </message>
    <message>
        <source>账号输入不能为空</source>
        <translation>Account cannot be empty.</translation>
    </message>
    <message>
        <source>密码输入不能为空</source>
        <translation>Password cannot be empty.</translation>
    </message>
    <message>
        <source>无权限</source>
        <translation>No permission.</translation>
    </message>
    <message>
        <source>账号或密码错误</source>
        <translation>Incorrect account or password.</translation>
    </message>
    <message>
        <source>当前用户未启用</source>
        <translation>The current user is not enabled.</translation>
    </message>
    <message>
        <source>网络连接超时</source>
        <translation>The network connection has timed out.</translation>
    </message>
    <message>
        <source>网络连接失败</source>
        <translation>Network connection failed.</translation>
    </message>
    <message>
        <source>未探测到设备，请检查网络或设备配置</source>
        <translation>No device detected, please check the network or device configuration.</translation>
    </message>
    <message>
        <source>登录失败</source>
        <translation>Login failed.</translation>
    </message>
    <message>
        <source>删除账号记录</source>
        <translation>Delete account record</translation>
    </message>
    <message>
        <source>是否删除该账号记录?</source>
        <translation>Do you want to delete this account record?</translation>
    </message>
    <message>
        <source>与管理设备的连接已于 %1 断开</source>
        <translation>The connection to the manager was lost at %1.</translation>
    </message>
    <message>
        <source>请重新登录</source>
        <translation>Please log in again.</translation>
    </message>
</context>
<context>
    <name>CSceneMode</name>
    <message>
        <source>所有场景</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>CScrnWndWidget</name>
    <message>
        <source>管理设备尚未应答</source>
        <translation>not answered by the manager yet</translation>
    </message>
    <message>
        <source>窗口</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>请大屏查看</source>
        <translation>Please view on video wall.</translation>
    </message>
    <message>
        <source>无权限查看</source>
        <translation>Insufficient permissions.</translation>
    </message>
    <message>
        <source>无信号</source>
        <translation>No signal</translation>
    </message>
</context>
<context>
    <name>CScrnViewWidget</name>
    <message>
        <source>管理器上没有该窗口</source>
        <translation>The manager does not hold the window.</translation>
    </message>
    <message>
        <source>管理器上该窗口不在新的位置</source>
        <translation>The manager does not hold the window at its new position.</translation>
    </message>
    <message>
        <source>管理器上仍有该窗口，未关闭</source>
        <translation>The manager still holds the window; it was not closed.</translation>
    </message>
    <message>
        <source>管理器最终打开了该窗口</source>
        <translation>The manager has opened the window after all.</translation>
    </message>
    <message>
        <source>管理器最终移动了该窗口</source>
        <translation>The manager has moved the window after all.</translation>
    </message>
    <message>
        <source>管理器最终关闭了该窗口</source>
        <translation>The manager has closed the window after all.</translation>
    </message>
    <message>
        <source>开窗数量最大为</source>
        <translation>Maximum windows: </translation>
    </message>
    <message>
        <source>锁定窗口</source>
        <translation>Lock window</translation>
    </message>
    <message>
        <source>解锁窗口</source>
        <translation>Unlock window</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>上一层</source>
        <translation>Bring forward</translation>
    </message>
    <message>
        <source>下一层</source>
        <translation>Send backward</translation>
    </message>
    <message>
        <source>置顶</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>窗口属性</source>
        <translation>Window properties</translation>
    </message>
    <message>
        <source>裁剪</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>新增裁剪</source>
        <translation>Add cropping</translation>
    </message>
    <message>
        <source>音频输出</source>
        <translation>Audio output</translation>
    </message>
    <message>
        <source>视频超分</source>
        <translation>Video super-resolution</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>对比线</source>
        <translation>Comparison line</translation>
    </message>
</context>
<context>
    <name>CSignalClipDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>信号源名称</source>
        <translation>Signal name</translation>
    </message>
    <message>
        <source>输入源大小</source>
        <translation>Input size</translation>
    </message>
    <message>
        <source>裁剪</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>新增裁剪</source>
        <translation>Add cropping</translation>
    </message>
    <message>
        <source>宽不小于 %1</source>
        <translation>Width should be no less than %1.</translation>
    </message>
    <message>
        <source>宽不小于输入源宽的1/8 (%1)</source>
        <translation>Width should be no less than 1/8 of the input width (%1).</translation>
    </message>
    <message>
        <source>高不小于 %1</source>
        <translation>Height should be no less than %1.</translation>
    </message>
    <message>
        <source>高不小于输入源高的1/8 (%1)</source>
        <translation>Height should be no less than 1/8 of the input height (%1).</translation>
    </message>
    <message>
        <source>名称不能为空，请重新输入</source>
        <translation>Name cannot be empty. Please enter a valid name.</translation>
    </message>
    <message>
        <source>名称已重复，请重新输入</source>
        <translation>Name already exists. Please enter a different name.</translation>
    </message>
    <message>
        <source>裁剪成功</source>
        <translation>Cropped successfully.</translation>
    </message>
    <message>
        <source>裁剪失败</source>
        <translation>Cropping failed.</translation>
    </message>
</context>
<context>
    <name>CWndPropertyDlg</name>
    <message>
        <source>窗口属性</source>
        <translation>Window properties</translation>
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
        <source>窗口宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>窗口高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>起始位置X</source>
        <translation>Start X</translation>
    </message>
    <message>
        <source>起始位置Y</source>
        <translation>Start Y</translation>
    </message>
    <message>
        <source>保持宽高比设置失败</source>
        <translation>Failed to keep aspect ratio.</translation>
    </message>
</context>
<context>
    <name>RightSetDelegate</name>
    <message>
        <source>隐藏</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>不可登录</source>
        <translation>Disable login</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
</context>
<context>
    <name>RightSetWidget</name>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>大屏管理</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>分布式管理</source>
        <translation>Distributed management</translation>
    </message>
    <message>
        <source>矩阵管理</source>
        <translation>Video matrix</translation>
    </message>
    <message>
        <source>环境控制管理</source>
        <translation>Central control</translation>
    </message>
    <message>
        <source>中控管理</source>
        <translation>Central control</translation>
    </message>
    <message>
        <source>中央控制</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>IPC云台控制</source>
        <translation>PTZ</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>输入源分组</source>
        <translation>Input group</translation>
    </message>
    <message>
        <source>IPC管理</source>
        <translation>IPC</translation>
    </message>
    <message>
        <source>屏组管理</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>坐席管理</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>权限管理</source>
        <translation>Permission</translation>
    </message>
    <message>
        <source>设备节点</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>大屏</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>推送</source>
        <translation>Push</translation>
    </message>
    <message>
        <source>协作</source>
        <translation>Teamwork</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>RightDetailsSettingWgt</name>
    <message>
        <source>软件权限</source>
        <translation>Software permission</translation>
    </message>
    <message>
        <source>设备权限</source>
        <translation>Device permission</translation>
    </message>
    <message>
        <source>坐席软件</source>
        <translation>KorvKvm</translation>
    </message>
    <message>
        <source>信号源</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>屏组</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>坐席</source>
        <translation>KVM</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>不可登录</source>
        <translation>Disable login</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>隐藏</source>
        <translation>Hide</translation>
    </message>
</context>
<context>
    <name>ModifyPasswordDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>请输入新密码</source>
        <translation>Enter new password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>再次输入新密码</source>
        <translation>Enter password again</translation>
    </message>
    <message>
        <source>您的密码需要满足以下条件：</source>
        <translation>Your password must:</translation>
    </message>
    <message>
        <source>长度为6~16</source>
        <translation>Be between 6-16 characters</translation>
    </message>
    <message>
        <source>同时包含数字和字母</source>
        <translation>Include at least one number and one letter</translation>
    </message>
    <message>
        <source>两次密码不一致</source>
        <translation>Passwords do not match.</translation>
    </message>
    <message>
        <source>新旧密码需不一致</source>
        <translation>Your new password cannot be same as old password.</translation>
    </message>
</context>
<context>
    <name>ResetUserInputPswDlg</name>
    <message>
        <source>确认密码</source>
        <translation>Confirm password</translation>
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
        <source>旧密码</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>请输入当前登录账号密码</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>请输入旧密码</source>
        <translation>Enter old password</translation>
    </message>
    <message>
        <source>如果忘记旧密码，可以对账号密码进行重置</source>
        <translation>If you've forgotten your password, you can reset it.</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Incorrect password.</translation>
    </message>
</context>
<context>
    <name>RightHeaderView</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>账号</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>角色</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>联系电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
</context>
<context>
    <name>RightTableDelegate</name>
    <message>
        <source>开启</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>超级管理员</source>
        <translation>Super admin</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
</context>
<context>
    <name>RightSettingDrawer</name>
    <message>
        <source>新增用户</source>
        <translation>Add user</translation>
    </message>
    <message>
        <source>编辑用户</source>
        <translation>Edit user</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>邮箱</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>超级管理员</source>
        <translation>Super admin</translation>
    </message>
    <message>
        <source>管理员</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>输入密码</source>
        <translation>Enter password</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>账号不能为空</source>
        <translation>Account cannot be empty.</translation>
    </message>
    <message>
        <source>账号已存在</source>
        <translation>This account already exists.</translation>
    </message>
    <message>
        <source>密码未设置</source>
        <translation>Password not set.</translation>
    </message>
    <message>
        <source>手机号格式不正确</source>
        <translation>Invalid phone number format.</translation>
    </message>
    <message>
        <source>邮箱格式不正确</source>
        <translation>Invalid email address.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>当前账号密码已修改，需要重新登录</source>
        <translation>Password changed. Please log in again.</translation>
    </message>
    <message>
        <source>重新登录</source>
        <translation>Log in</translation>
    </message>
</context>
<context>
    <name>RightManageWidget</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>重置密码</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>批量删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>用户数据已被修改</source>
        <translation>User data has been modified.</translation>
    </message>
    <message>
        <source>当前账号权限不足</source>
        <translation>Insufficient permissions for the current account.</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully.</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed.</translation>
    </message>
    <message>
        <source>删除用户</source>
        <translation>Delete user</translation>
    </message>
    <message>
        <source>是否删除所选用户?</source>
        <translation>Do you want to delete the selected user(s)?</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted successfully.</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
    <message>
        <source>批量删除用户</source>
        <translation>Batch delete user</translation>
    </message>
    <message>
        <source>批量删除成功</source>
        <translation>Deleted successfully.</translation>
    </message>
    <message>
        <source>批量删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
    <message>
        <source>批量重置密码成功</source>
        <translation>Password reset successful.</translation>
    </message>
    <message>
        <source>重置密码成功</source>
        <translation>Password reset successful.</translation>
    </message>
    <message>
        <source>批量重置密码失败</source>
        <translation>Failed to reset password.</translation>
    </message>
    <message>
        <source>重置密码失败</source>
        <translation>Failed to reset password.</translation>
    </message>
    <message>
        <source>获取权限失败</source>
        <translation>Failed to get permissions.</translation>
    </message>
    <message>
        <source>获取失败</source>
        <translation>Request failed.</translation>
    </message>
</context>
<context>
    <name>CAddIpcSigSrcDlg</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>请输入名称</source>
        <translation>Enter a name</translation>
    </message>
    <message>
        <source>URL主流</source>
        <translation>Main stream URL</translation>
    </message>
    <message>
        <source>请输入主流URL</source>
        <translation>Enter the main stream URL</translation>
    </message>
    <message>
        <source>URL辅流</source>
        <translation>Sub stream URL</translation>
    </message>
    <message>
        <source>请输入辅流URL</source>
        <translation>Enter the sub stream URL</translation>
    </message>
    <message>
        <source>厂家</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>请输入厂家</source>
        <translation>Enter the manufacturer</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>请输入型号</source>
        <translation>Enter the model</translation>
    </message>
    <message>
        <source>名称已重复，请重新输入</source>
        <translation>Name already exists. Please enter another one.</translation>
    </message>
    <message>
        <source>主流格式错误，请重新输入</source>
        <translation>Invalid main stream URL. Please enter a valid one.</translation>
    </message>
    <message>
        <source>辅流格式错误，请重新输入</source>
        <translation>Invalid sub stream URL. Please enter a valid one.</translation>
    </message>
</context>
<context>
    <name>CIpcHeaderView</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>厂家</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
</context>
<context>
    <name>CIpcSigSrcListWidget</name>
    <message>
        <source>IPC最大数量为 %1</source>
        <translation>The maximum number of IPCs is %1</translation>
    </message>
    <message>
        <source>添加IPC</source>
        <translation>Add IPC</translation>
    </message>
    <message>
        <source>添加成功</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>添加IPC失败</source>
        <translation>Failed to add the IPC</translation>
    </message>
    <message>
        <source>IPC属性</source>
        <translation>IPC properties</translation>
    </message>
    <message>
        <source>修改IPC失败</source>
        <translation>Failed to change the IPC</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>是否删除所选IPC?</source>
        <translation>Delete the selected IPC(s)?</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>删除IPC失败</source>
        <translation>Failed to delete the IPC</translation>
    </message>
    <message>
        <source>请选择将要删除的IPC</source>
        <translation>Please select the IPC(s) you want to delete.</translation>
    </message>
    <message>
        <source>批量删除IPC</source>
        <translation>Delete IPCs</translation>
    </message>
    <message>
        <source>选择单个文件</source>
        <translation>Select a file</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Excel workbook(*.xlsx)</translation>
    </message>
    <message>
        <source>Excel 97-2003工作簿(*.xls)</source>
        <translation>Excel 97-2003 workbook(*.xls)</translation>
    </message>
    <message>
        <source>文件名:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Imported</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>请选择将要导出的IPC</source>
        <translation>Please select the IPC(s) you want to export.</translation>
    </message>
    <message>
        <source>IPC导出</source>
        <translation>Export IPCs</translation>
    </message>
    <message>
        <source>文件类型:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Exported</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
</context>
<context>
    <name>CIpcSignalSrcWidget</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>手动添加</source>
        <translation>Add manually</translation>
    </message>
    <message>
        <source>在线添加</source>
        <translation>Add online</translation>
    </message>
    <message>
        <source>批量删除</source>
        <translation>Batch delete</translation>
    </message>
</context>
<context>
    <name>CSignalSrcGroupWidget</name>
    <message>
        <source>所有信号源</source>
        <translation>All</translation>
    </message>
    <message>
        <source>所有IPC</source>
        <translation>All</translation>
    </message>
    <message>
        <source>分组个数不超过 %1</source>
        <translation>You can add up to %1 groups.</translation>
    </message>
    <message>
        <source>新建分组</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>分组名称</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>新建成功</source>
        <translation>Created successfully.</translation>
    </message>
    <message>
        <source>新建失败</source>
        <translation>Creation failed.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>删除分组</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <source>是否删除所选分组?</source>
        <translation>Do you want to delete the selected group?</translation>
    </message>
    <message>
        <source>删除分组失败</source>
        <translation>Failed to delete group.</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
</context>
<context>
    <name>CSigSrcListWidget</name>
    <message>
        <source>信号源</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>IPC</source>
        <translation>IPC</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>CCurGroupWidget</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>清空分组</source>
        <translation>Clear group</translation>
    </message>
    <message>
        <source>移出分组</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>保存分组</source>
        <translation>Save group</translation>
    </message>
</context>
<context>
    <name>CSignalGroupListWidget</name>
    <message>
        <source>输入源分组</source>
        <translation>Input group</translation>
    </message>
    <message>
        <source>从左侧信号源列表选择信号源拖入此绑定</source>
        <translation>To bind a signal source, select and drag it from the list on the left to this area.</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>新建分组</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>该分组内已存在此信号源</source>
        <translation>This signal source already exists in the group.</translation>
    </message>
    <message>
        <source>其他分组已存在此信号源</source>
        <translation>This signal source already exists in another group.</translation>
    </message>
</context>
<context>
    <name>CGroupPaintWidget</name>
    <message>
        <source>输入源分组</source>
        <translation>Input group</translation>
    </message>
    <message>
        <source>从左侧信号源列表选择信号源拖入此绑定</source>
        <translation>To bind a signal source, select and drag it from the list on the left to this area.</translation>
    </message>
    <message>
        <source>清空分组</source>
        <translation>Clear group</translation>
    </message>
    <message>
        <source>是否删除分组内所有信号源?</source>
        <translation>Do you want to delete all signal sources in the group?</translation>
    </message>
    <message>
        <source>请选择将要移出的信号源</source>
        <translation>Please select the signal source(s) you want to move.</translation>
    </message>
    <message>
        <source>该分组内已存在此信号源</source>
        <translation>This signal source already exists in the group.</translation>
    </message>
    <message>
        <source>其他分组已存在此信号源</source>
        <translation>This signal source already exists in another group.</translation>
    </message>
</context>
<context>
    <name>OnvifIpcDectectDlg</name>
    <message>
        <source>在线添加</source>
        <translation>Add online</translation>
    </message>
    <message>
        <source>跨网段</source>
        <translation>Cross-segment</translation>
    </message>
    <message>
        <source>起始IP</source>
        <translation>Start IP</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>跨网段数量</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>在线设备</source>
        <translation>Online devices</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>起始IP输入非法，请重新输入</source>
        <translation>Invalid start IP. Please enter a valid one.</translation>
    </message>
    <message>
        <source>子网掩码输入非法，请重新输入</source>
        <translation>Invalid subnet mask. Please enter a valid one.</translation>
    </message>
    <message>
        <source>请选择将要添加的IPC</source>
        <translation>Please select the IPC(s) you want to add.</translation>
    </message>
</context>
<context>
    <name>OnvifIpcListView</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
</context>
<context>
    <name>OnvifListDelegate</name>
    <message>
        <source>已添加</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>账号或密码错误</source>
        <translation>Incorrect account or password.</translation>
    </message>
    <message>
        <source>其他错误</source>
        <translation>Other errors</translation>
    </message>
    <message>
        <source>未添加</source>
        <translation>Not added</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>CenterCtrlListview</name>
    <message>
        <source>指令分组</source>
        <translation>Command group</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删除分组</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <source>新增分组</source>
        <translation>New group</translation>
    </message>
</context>
<context>
    <name>CenterCtrlWidget</name>
    <message>
        <source>请输入指令名称</source>
        <translation>Enter command name</translation>
    </message>
    <message>
        <source>新增指令</source>
        <translation>New</translation>
    </message>
    <message>
        <source>批量调用</source>
        <translation>Execute</translation>
    </message>
    <message>
        <source>批量删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>指令名称</source>
        <translation>Command name</translation>
    </message>
    <message>
        <source>节点名称</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>节点IP</source>
        <translation>Node IP</translation>
    </message>
    <message>
        <source>控制设备</source>
        <translation>Target device</translation>
    </message>
    <message>
        <source>连接方式</source>
        <translation>Connection method</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>调用成功</source>
        <translation>Command executed successfully.</translation>
    </message>
    <message>
        <source>调用失败</source>
        <translation>Failed to execute command.</translation>
    </message>
    <message>
        <source>删除指令</source>
        <translation>Delete command</translation>
    </message>
    <message>
        <source>请确认是否删除?</source>
        <translation>Are you sure you want to delete the selected items?</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted successfully.</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
    <message>
        <source>新建指令分组</source>
        <translation>New command group</translation>
    </message>
    <message>
        <source>指令分组名称</source>
        <translation>Command group name</translation>
    </message>
    <message>
        <source>指令分组</source>
        <translation>Command group</translation>
    </message>
    <message>
        <source>新建成功</source>
        <translation>Created successfully.</translation>
    </message>
    <message>
        <source>存在同名指令分组</source>
        <translation>A command group with the same name already exists.</translation>
    </message>
    <message>
        <source>新建失败</source>
        <translation>Creation failed.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>重命名成功</source>
        <translation>Renamed successfully.</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>删除指令分组</source>
        <translation>Delete command group</translation>
    </message>
</context>
<context>
    <name>CmdPageBase</name>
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
    <message>
        <source>请输入指令代码</source>
        <translation>Enter command code</translation>
    </message>
    <message>
        <source>指令不可为空，请重新输入</source>
        <translation>Command cannot be empty.</translation>
    </message>
    <message>
        <source>指令长度超限，请重新输入</source>
        <translation>Command length exceeds the limit. Please try again.</translation>
    </message>
    <message>
        <source>指令格式错误，请输入完整的十六进制字节</source>
        <translation>Invalid command: enter whole hexadecimal bytes.</translation>
    </message>
    <message>
        <source>请输入节点</source>
        <translation>Enter node</translation>
    </message>
    <message>
        <source>节点名称、IP不可为空，请重新输入</source>
        <translation>Node name and node IP cannot be empty.</translation>
    </message>
</context>
<context>
    <name>LanCmdWidget</name>
    <message>
        <source>请输入端口号</source>
        <translation>Enter port number</translation>
    </message>
    <message>
        <source>控制设备</source>
        <translation>Target device</translation>
    </message>
    <message>
        <source>协议类型</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>指令分组</source>
        <translation>Command group</translation>
    </message>
    <message>
        <source>目标IP</source>
        <translation>Target IP</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>目标IP、端口不可为空，请重新输入</source>
        <translation>Target IP or port cannot be empty.</translation>
    </message>
    <message>
        <source>目标IP无效，请重新输入</source>
        <translation>Invalid target IP. Please try again.</translation>
    </message>
    <message>
        <source>端口无效，请重新输入</source>
        <translation>Invalid port. Please try again.</translation>
    </message>
</context>
<context>
    <name>RS232Or485CmdWidget</name>
    <message>
        <source>无校验</source>
        <translation>No parity</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd parity</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even parity</translation>
    </message>
    <message>
        <source>节点名称</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>节点IP</source>
        <translation>Node IP</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>控制设备</source>
        <translation>Target device</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>指令分组</source>
        <translation>Command group</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Command</translation>
    </message>
</context>
<context>
    <name>IrCmdWidget</name>
    <message>
        <source>请输入用户码</source>
        <translation>Enter user code</translation>
    </message>
    <message>
        <source>请输入数据码</source>
        <translation>Enter data code</translation>
    </message>
    <message>
        <source>节点名称</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>指令分组</source>
        <translation>Command group</translation>
    </message>
    <message>
        <source>节点IP</source>
        <translation>Node IP</translation>
    </message>
    <message>
        <source>用户码</source>
        <translation>User code</translation>
    </message>
    <message>
        <source>控制设备</source>
        <translation>Target device</translation>
    </message>
    <message>
        <source>数据码</source>
        <translation>Data code</translation>
    </message>
    <message>
        <source>用户码、数据码不可为空，请重新输入</source>
        <translation>User code and data code cannot be empty.</translation>
    </message>
</context>
<context>
    <name>RelayOrPcCmdWidget</name>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>节点名称</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>控制设备</source>
        <translation>Target device</translation>
    </message>
    <message>
        <source>节点IP</source>
        <translation>Node IP</translation>
    </message>
    <message>
        <source>指令分组</source>
        <translation>Command group</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Command</translation>
    </message>
</context>
<context>
    <name>AddEditCmdDlg</name>
    <message>
        <source>指令长度超过1K，请重新输入</source>
        <translation>Command length exceeds 1K. Please enter a valid command.</translation>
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
        <source>请输入指令名称</source>
        <translation>Enter command name</translation>
    </message>
    <message>
        <source>指令名称</source>
        <translation>Command name</translation>
    </message>
    <message>
        <source>连接方式</source>
        <translation>Connection method</translation>
    </message>
    <message>
        <source>新增指令</source>
        <translation>New command</translation>
    </message>
    <message>
        <source>编辑指令</source>
        <translation>Edit command</translation>
    </message>
    <message>
        <source>指令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>名称为空，请重新输入</source>
        <translation>Name cannot be empty.</translation>
    </message>
    <message>
        <source>名称已重复，请重新输入</source>
        <translation>Name already exists. Please enter a different name.</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Set successfully.</translation>
    </message>
    <message>
        <source>存在同名指令</source>
        <translation>Command name already exists.</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed.</translation>
    </message>
</context>
<context>
    <name>EnvironmentalCtrlWidget</name>
    <message>
        <source>中央控制</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>IPC云台控制</source>
        <translation>PTZ</translation>
    </message>
</context>
<context>
    <name>CScrnTypeDlg</name>
    <message>
        <source>选择屏组类型</source>
        <translation>Screen group type</translation>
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
    <name>SetBlankoutParamDlg</name>
    <message>
        <source>消隐参数设置</source>
        <translation>Blanking interval</translation>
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
    <name>CLEDScrnSettingsWidget</name>
    <message>
        <source>LED屏组设置</source>
        <translation>LED screen group settings</translation>
    </message>
    <message>
        <source>屏组名称</source>
        <translation>Screen group name</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高</source>
        <translation>H</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>BKG color</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>水平位置</source>
        <translation>Position X</translation>
    </message>
    <message>
        <source>垂直位置</source>
        <translation>Position Y</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
</context>
<context>
    <name>CLedPaintWidget</name>
    <message>
        <source>删除绑定节点</source>
        <translation>Delete binding node</translation>
    </message>
    <message>
        <source>是否删除所选绑定节点?</source>
        <translation>Do you want to delete the selected binding node?</translation>
    </message>
</context>
<context>
    <name>CSingleScrnSetWidget</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>屏组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>名称不能为空，请重新输入</source>
        <translation>Name cannot be empty. Please enter a valid name.</translation>
    </message>
    <message>
        <source>名称已重复，请重新输入</source>
        <translation>Name already exists. Please enter a different name.</translation>
    </message>
    <message>
        <source>屏组分辨率宽度必须为4的倍数，请重新输入</source>
        <translation>The resolution width must be a multiple of 4. Please enter a valid value.</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>宽度不超过</source>
        <translation>Width cannot exceed </translation>
    </message>
    <message>
        <source>高度不超过</source>
        <translation>Height cannot exceed </translation>
    </message>
    <message>
        <source>请重新输入</source>
        <translation>Please enter a valid value.</translation>
    </message>
    <message>
        <source>解码带载不超过</source>
        <translation>Decoding load capacity cannot exceed </translation>
    </message>
    <message>
        <source>宽度必须为4的倍数，请重新输入</source>
        <translation>Width must be a multiple of 4. Please enter a valid value.</translation>
    </message>
    <message>
        <source>分辨率或帧率过小，请重新输入</source>
        <translation>Resolution or frame rate is too low. Please enter a valid value.</translation>
    </message>
</context>
<context>
    <name>CLCDScrnSettingsWidget</name>
    <message>
        <source>LCD屏组设置</source>
        <translation>LCD screen group settings</translation>
    </message>
    <message>
        <source>屏组名称</source>
        <translation>Screen group name</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Output resolution</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>列</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>BKG color</translation>
    </message>
    <message>
        <source>水平间隔</source>
        <translation>Spacing(H)</translation>
    </message>
    <message>
        <source>垂直间隔</source>
        <translation>Spacing(V)</translation>
    </message>
</context>
<context>
    <name>CLcdPaintWidget</name>
    <message>
        <source>删除绑定节点</source>
        <translation>Delete binding node</translation>
    </message>
    <message>
        <source>是否删除所选绑定节点?</source>
        <translation>Do you want to delete the selected binding node?</translation>
    </message>
</context>
<context>
    <name>wallform</name>
    <message>
        <source>请先保存屏组</source>
        <translation>Please save the screen group.</translation>
    </message>
    <message>
        <source>设置失败</source>
        <translation>Setting failed</translation>
    </message>
    <message>
        <source>开始输出标识</source>
        <translation>Show output ID</translation>
    </message>
    <message>
        <source>停止输出标识</source>
        <translation>Hide output ID</translation>
    </message>
    <message>
        <source>开始输出测试</source>
        <translation>Start output test</translation>
    </message>
    <message>
        <source>停止输出测试</source>
        <translation>Stop output test</translation>
    </message>
    <message>
        <source>清空绑定节点</source>
        <translation>Clear binding nodes</translation>
    </message>
    <message>
        <source>是否清空当前屏组所有绑定节点?</source>
        <translation>Are you sure you want to clear all nodes of the current screen group?</translation>
    </message>
</context>
<context>
    <name>wallcanvas</name>
    <message>
        <source>屏组管理</source>
        <translation>Video wall</translation>
    </message>
    <message>
        <source>从左侧节点列表选择节点拖入此绑定</source>
        <translation>Select a node from the left-side list and drag it here for binding.</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
</context>
<context>
    <name>CLoopTipsWidget</name>
    <message>
        <source>正在轮巡</source>
        <translation>Playing...</translation>
    </message>
</context>
<context>
    <name>CScrnLoopWidget</name>
    <message>
        <source>暂无轮巡</source>
        <translation>No loop available.</translation>
    </message>
    <message>
        <source>轮巡设置</source>
        <translation>Loop settings</translation>
    </message>
    <message>
        <source>轮巡启动失败</source>
        <translation>Failed to start the loop.</translation>
    </message>
    <message>
        <source>轮巡停止失败</source>
        <translation>Failed to stop the loop.</translation>
    </message>
    <message>
        <source>管理设备报告轮巡未启动</source>
        <translation>The manager reports that the loop has not started.</translation>
    </message>
    <message>
        <source>管理设备报告轮巡未停止</source>
        <translation>The manager reports that the loop has not stopped.</translation>
    </message>
</context>
<context>
    <name>CScrnToolWidget</name>
    <message>
        <source>宽</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高</source>
        <translation>H</translation>
    </message>
    <message>
        <source>宽高比</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>上一层</source>
        <translation>Bring forward</translation>
    </message>
    <message>
        <source>下一层</source>
        <translation>Send backward</translation>
    </message>
    <message>
        <source>置顶</source>
        <translation>Bring to front</translation>
    </message>
    <message>
        <source>置底</source>
        <translation>Send to back</translation>
    </message>
    <message>
        <source>参考线设置</source>
        <translation>Guides</translation>
    </message>
    <message>
        <source>OSD设置</source>
        <translation>OSD settings</translation>
    </message>
    <message>
        <source>底图设置</source>
        <translation>Basemap settings</translation>
    </message>
    <message>
        <source>预监</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>清空屏幕</source>
        <translation>Clear screen</translation>
    </message>
    <message>
        <source>保存场景</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>所有信号源</source>
        <translation>All signals</translation>
    </message>
    <message>
        <source>保持宽高比设置失败</source>
        <translation>Failed to keep aspect ratio.</translation>
    </message>
    <message>
        <source>场景最大数量为 %1</source>
        <translation>You can add up to %1 presets.</translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>是否清空当前屏幕?</source>
        <translation>Do you want to clear the current screen?</translation>
    </message>
    <message>
        <source>清空屏幕成功</source>
        <translation>Screen cleared successfully.</translation>
    </message>
    <message>
        <source>清空屏幕失败</source>
        <translation>Failed to clear screen.</translation>
    </message>
</context>
<context>
    <name>CScrnMainWidget</name>
    <message>
        <source>显示的是上次读取的屏组数据，正在等待管理设备应答…</source>
        <translation>Showing the last known screen group data, waiting for the manager to answer…</translation>
    </message>
    <message>
        <source>正在等待管理设备发送屏组数据…</source>
        <translation>Waiting for the manager to send the screen group data…</translation>
    </message>
    <message>
        <source>显示的是上次读取的屏组数据；管理设备拒绝了读取或发来的数据无法解析，正在重新读取…</source>
        <translation>Showing the last known screen group data; the manager refused it or sent data that cannot be read, reading it again…</translation>
    </message>
    <message>
        <source>管理设备拒绝了屏组数据的读取或发来的数据无法解析，正在重新读取…</source>
        <translation>The manager refused the screen group data or sent data that cannot be read, reading it again…</translation>
    </message>
</context>
<context>
    <name>CScrnCtrlWidget</name>
    <message>
        <source>屏组数据已被修改</source>
        <translation>Screen group data has been modified.</translation>
    </message>
    <message>
        <source>窗口数据已被修改</source>
        <translation>Window data has been modified.</translation>
    </message>
</context>
<context>
    <name>CSignalListWidget</name>
    <message>
        <source>无匹配结果</source>
        <translation>No match</translation>
    </message>
    <message>
        <source>信号源</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>裁剪</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>新增裁剪</source>
        <translation>Add cropping</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>台标叠加</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>信号源名称</source>
        <translation>Signal name</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>使用此信号源的屏组有</source>
        <translation>Screen group(s) using this signal source: </translation>
    </message>
    <message>
        <source>使用此信号源的场景有</source>
        <translation>Preset(s) using this signal source: </translation>
    </message>
    <message>
        <source>确认是否删除此信号源？</source>
        <translation>Are you sure you want to delete this signal source?</translation>
    </message>
    <message>
        <source>删除裁剪信号源</source>
        <translation>Delete cropped signal</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted successfully.</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
</context>
<context>
    <name>CPreviewListWidget</name>
    <message>
        <source>暂无信号源</source>
        <translation>No signal source</translation>
    </message>
</context>
<context>
    <name>CScrnEmptyWidget</name>
    <message>
        <source>当前未配置屏组</source>
        <translation>No screen group available.</translation>
    </message>
    <message>
        <source>请前往"屏组管理"界面进行配置</source>
        <translation>Please add one in the Video wall interface.</translation>
    </message>
    <message>
        <source>屏组管理</source>
        <translation>Video wall</translation>
    </message>
</context>
<context>
    <name>CSaveSceneDlg</name>
    <message>
        <source>保存场景</source>
        <translation>Save preset</translation>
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
        <source>场景名称</source>
        <translation>Preset name</translation>
    </message>
    <message>
        <source>名称已重复，请重新输入</source>
        <translation>Name already exists. Please enter a different name.</translation>
    </message>
</context>
<context>
    <name>CSplitlineLayoutDlg</name>
    <message>
        <source>参考线模板</source>
        <translation>Templates</translation>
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
    <name>CSplitlineLayoutPaint</name>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>ScrnBtnListView</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>CSignalPropertyDlg</name>
    <message>
        <source>信号源属性</source>
        <translation>Signal properties</translation>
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
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>有信号</source>
        <translation>Signal exists</translation>
    </message>
    <message>
        <source>无信号</source>
        <translation>No signal</translation>
    </message>
    <message>
        <source>信号源名称</source>
        <translation>Signal name</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>节点名称</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>连接状态</source>
        <translation>Connection status</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>信号状态</source>
        <translation>Signal status</translation>
    </message>
    <message>
        <source>音频输入</source>
        <translation>Audio input</translation>
    </message>
    <message>
        <source>音量大小</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>信号源名称为空或重复，请重新输入</source>
        <translation>Signal name is empty or already exists. Please enter a valid name.</translation>
    </message>
    <message>
        <source>节点名称为空或重复，请重新输入</source>
        <translation>Node name is empty or already exists. Please enter a valid name.</translation>
    </message>
</context>
<context>
    <name>CLoopSetDlg</name>
    <message>
        <source>轮巡设置</source>
        <translation>Loop settings</translation>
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
        <source>轮巡列表</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>轮巡速度</source>
        <translation>Loop duration</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>当前场景</source>
        <translation>Current presets</translation>
    </message>
    <message>
        <source>所有场景</source>
        <translation>All presets</translation>
    </message>
    <message>
        <source>移出当前场景</source>
        <translation>Remove from Current</translation>
    </message>
    <message>
        <source>添加至当前场景</source>
        <translation>Add to Current</translation>
    </message>
    <message>
        <source>轮巡</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>新增失败，轮巡最大数量为</source>
        <translation>Maximum loops: </translation>
    </message>
    <message>
        <source>存在未关联场景的轮巡，请检查后再保存</source>
        <translation>There are no preset in the current loop. Please check your settings and save the changes.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>上次保存后的轮巡列表尚未从管理设备返回，返回后即可编辑</source>
        <translation>The loop list after the last save has not come yet; editing waits for it.</translation>
    </message>
    <message>
        <source>轮巡在编辑期间已被修改，请在重新读取的列表上编辑后再保存</source>
        <translation>The loops were changed while being edited. Edit them again on the list read anew, then save.</translation>
    </message>
    <message>
        <source>轮巡列表尚未从管理设备返回，正在重新读取，返回后即可编辑</source>
        <translation>The loop list has not come from the manager yet, reading it again; editing waits for it.</translation>
    </message>
    <message>
        <source>保存仍在等待管理设备应答，请稍候</source>
        <translation>The save is still waiting for the manager to answer. Please wait.</translation>
    </message>
    <message>
        <source>轮巡保存未得到管理设备确认，可能未生效</source>
        <translation>The manager did not confirm the loop save; it may not have taken effect.</translation>
    </message>
</context>
<context>
    <name>CScrnOSDSetDlg</name>
    <message>
        <source>该信号源暂无台标，正在再次确认，请稍候</source>
        <translation>The manager says this signal has no logo; checking once more. Please wait.</translation>
    </message>
    <message>
        <source>管理设备尚未应答，请稍候</source>
        <translation>The manager has not answered yet. Please wait.</translation>
    </message>
    <message>
        <source>OSD设置</source>
        <translation>OSD settings</translation>
    </message>
    <message>
        <source>台标叠加</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>获取屏组OSD失败，请重新打开获取</source>
        <translation>Failed to load OSD for the screen group. Please try again.</translation>
    </message>
    <message>
        <source>获取台标失败，请重新打开获取</source>
        <translation>Failed to load the logo. Please try again.</translation>
    </message>
    <message>
        <source>位置X超过显示范围</source>
        <translation>Position X exceeds the display range.</translation>
    </message>
    <message>
        <source>位置Y超过显示范围</source>
        <translation>Position Y exceeds the display range.</translation>
    </message>
    <message>
        <source>宽度最大为</source>
        <translation>The maximum width is</translation>
    </message>
    <message>
        <source>高度最大为</source>
        <translation>The maximum height is</translation>
    </message>
    <message>
        <source>参数未初始化，点击确定后重试</source>
        <translation>Parameters not initialized. Click OK and try again.</translation>
    </message>
    <message>
        <source>OSD设置失败</source>
        <translation>Failed to set OSD.</translation>
    </message>
    <message>
        <source>背景图片为空</source>
        <translation>Background image is empty.</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>Applied successfully.</translation>
    </message>
    <message>
        <source>应用失败</source>
        <translation>Application failed.</translation>
    </message>
</context>
<context>
    <name>OsdFontParamWidget</name>
    <message>
        <source>居左</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>水平居中</source>
        <translation>Align center</translation>
    </message>
    <message>
        <source>居右</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>垂直居中</source>
        <translation>Align middle</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>加粗</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>倾斜</source>
        <translation>Italic</translation>
    </message>
</context>
<context>
    <name>OsdBackgParamWidget</name>
    <message>
        <source>动态OSD</source>
        <translation>Dynamic OSD</translation>
    </message>
    <message>
        <source>背景滚动</source>
        <translation>Background scrolling</translation>
    </message>
    <message>
        <source>运动方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>运动速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>纯色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>不透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>背景图片大小不超过2M</source>
        <translation>Background image cannot exceed 2MB.</translation>
    </message>
    <message>
        <source>背景图片宽/高不超过8192</source>
        <translation>Background image width/height cannot exceed 8192.</translation>
    </message>
    <message>
        <source>图片无法读取，请选择PNG、JPG或BMP图片</source>
        <translation>The picture cannot be read. Choose a PNG, JPG or BMP picture.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>从左到右</source>
        <translation>Left to right</translation>
    </message>
    <message>
        <source>从右到左</source>
        <translation>Right to left</translation>
    </message>
</context>
<context>
    <name>PictureFileDialog</name>
    <message>
        <source>图片文件 (*.png *.jpg *.bmp)</source>
        <translation>Image Files (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>文件名:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CBgPicSetDlg</name>
    <message>
        <source>底图列表尚未从管理设备返回</source>
        <translation>The basemap list has not come from the manager yet.</translation>
    </message>
    <message>
        <source>底图设置</source>
        <translation>Basemap settings</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>契合度</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>平铺</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>上传底图</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>获取底图列表失败</source>
        <translation>Failed to get basemap list.</translation>
    </message>
    <message>
        <source>上传底图已到达上限10</source>
        <translation>You can add up to 10 basemaps.</translation>
    </message>
    <message>
        <source>图片无法读取，请选择PNG、JPG或BMP图片</source>
        <translation>The picture cannot be read. Choose a PNG, JPG or BMP picture.</translation>
    </message>
    <message>
        <source>底图宽/高不超过8192</source>
        <translation>Basemap width/height cannot exceed 8192.</translation>
    </message>
    <message>
        <source>底图大小不超过20M</source>
        <translation>Basemap cannot exceed 20MB.</translation>
    </message>
    <message>
        <source>上传底图重复</source>
        <translation>The basemap you are uploading already exists.</translation>
    </message>
    <message>
        <source>管理设备未应答，底图未上传，请重试</source>
        <translation>The manager did not answer. The basemap was not uploaded; please try again.</translation>
    </message>
    <message>
        <source>上传成功</source>
        <translation>Uploaded basemap successfully.</translation>
    </message>
    <message>
        <source>上传失败</source>
        <translation>Failed to upload basemap.</translation>
    </message>
    <message>
        <source>底图未选中,请先选择底图</source>
        <translation>No basemap selected. Please select one first.</translation>
    </message>
    <message>
        <source>底图显示方式设置失败</source>
        <translation>Failed to set basemap display mode.</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>Applied successfully.</translation>
    </message>
    <message>
        <source>应用失败</source>
        <translation>Application failed.</translation>
    </message>
    <message>
        <source>底图启用设置失败</source>
        <translation>Failed to switch the basemap on or off.</translation>
    </message>
    <message>
        <source>当前底图应用中，不允许被删除</source>
        <translation>The current basemap is in use and cannot be deleted.</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted successfully.</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
</context>
<context>
    <name>CGridPaintWidget</name>
    <message>
        <source>删除绑定节点</source>
        <translation>Delete binding node</translation>
    </message>
    <message>
        <source>是否删除所选绑定节点?</source>
        <translation>Do you want to delete the selected binding node?</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
</context>
<context>
    <name>CKvmLayoutWidget</name>
    <message>
        <source>从右侧输出节点列表选择输出节点拖入此绑定</source>
        <translation>Drag a signal from the node list on the right onto this binding</translation>
    </message>
    <message>
        <source>常用布局模板</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>CKvmNodeListWidget</name>
    <message>
        <source>节点列表</source>
        <translation>Node list</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>CKvmSigSrcBindWidget</name>
    <message>
        <source>KVM列表</source>
        <translation>KVM list</translation>
    </message>
    <message>
        <source>KVM数据已被修改</source>
        <translation>KVM data has been modified.</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>新建KVM信号源</source>
        <translation>New KVM signal source</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>KVM信号源</source>
        <translation>KVM source</translation>
    </message>
    <message>
        <source>新建KVM信号源失败</source>
        <translation>Failed to create KVM signal source.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>KVM信号源名称</source>
        <translation>KVM signal name</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>删除KVM信号源</source>
        <translation>Delete KVM signal source</translation>
    </message>
    <message>
        <source>是否删除所选KVM信号源?</source>
        <translation>Do you want to delete the selected KVM signal source?</translation>
    </message>
    <message>
        <source>删除分组失败</source>
        <translation>Failed to delete group.</translation>
    </message>
</context>
<context>
    <name>CAudioVideoBindWidget</name>
    <message>
        <source>音频输入</source>
        <translation>Audio input</translation>
    </message>
    <message>
        <source>将音频输入拖拽到右侧视频输入上即可完成音视频绑定</source>
        <translation>Drag and drop the audio input to the Video input on the right to bind the audio and video together.</translation>
    </message>
    <message>
        <source>视频输入</source>
        <translation>Video input</translation>
    </message>
    <message>
        <source>将左侧音频输入拖拽到视频输入上即可完成音视频绑定</source>
        <translation>Drag and drop the audio input on the left to the Video input to bind the audio and video together.</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>重置失败</source>
        <translation>Reset failed.</translation>
    </message>
    <message>
        <source>重置成功</source>
        <translation>Reset successfully.</translation>
    </message>
    <message>
        <source>绑定失败</source>
        <translation>Binding failed.</translation>
    </message>
    <message>
        <source>解绑失败</source>
        <translation>Unbinding failed.</translation>
    </message>
    <message>
        <source>音视频数据已被修改</source>
        <translation>Audio and video data have been modified.</translation>
    </message>
</context>
<context>
    <name>IpcCtrlWidget</name>
    <message>
        <source>IPC列表</source>
        <translation>IPCs</translation>
    </message>
    <message>
        <source>账号或密码错误</source>
        <translation>Incorrect account or password.</translation>
    </message>
    <message>
        <source>登录成功</source>
        <translation>Login successful.</translation>
    </message>
    <message>
        <source>账号密码更新失败</source>
        <translation>Failed to update password.</translation>
    </message>
    <message>
        <source>登录失败</source>
        <translation>Login failed.</translation>
    </message>
</context>
<context>
    <name>IpcCtrlList</name>
    <message>
        <source>操作列表</source>
        <translation>Operations</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>移动幅度</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>CViewOnlyTip</name>
    <message>
        <source>当前账号权限不足</source>
        <translation>Insufficient permissions for the current account.</translation>
    </message>
</context>
<context>
    <name>CLateRefusalTip</name>
    <message>
        <source>场景调用失败</source>
        <translation>Failed to load preset.</translation>
    </message>
    <message>
        <source>场景保存失败</source>
        <translation>Failed to save the preset.</translation>
    </message>
    <message>
        <source>添加到分组失败</source>
        <translation>Failed to add the preset to group.</translation>
    </message>
    <message>
        <source>场景删除失败</source>
        <translation>Failed to delete the preset.</translation>
    </message>
    <message>
        <source>删除分组失败</source>
        <translation>Failed to delete group.</translation>
    </message>
    <message>
        <source>场景重命名失败</source>
        <translation>Failed to rename the preset.</translation>
    </message>
    <message>
        <source>场景分组重命名失败</source>
        <translation>Failed to rename preset group.</translation>
    </message>
    <message>
        <source>屏组保存失败</source>
        <translation>Failed to save the screen group.</translation>
    </message>
    <message>
        <source>屏组删除失败</source>
        <translation>Failed to delete the screen group.</translation>
    </message>
    <message>
        <source>清空屏幕失败</source>
        <translation>Failed to clear screen.</translation>
    </message>
    <message>
        <source>OSD删除失败</source>
        <translation>Failed to delete the OSD.</translation>
    </message>
    <message>
        <source>OSD设置失败</source>
        <translation>Failed to set OSD.</translation>
    </message>
    <message>
        <source>开窗失败</source>
        <translation>Failed to open the window.</translation>
    </message>
    <message>
        <source>底图删除失败</source>
        <translation>Failed to delete the basemap.</translation>
    </message>
    <message>
        <source>底图显示方式设置失败</source>
        <translation>Failed to set basemap display mode.</translation>
    </message>
    <message>
        <source>底图启用设置失败</source>
        <translation>Failed to switch the basemap on or off.</translation>
    </message>
    <message>
        <source>新建分组失败</source>
        <translation>Create group failed.</translation>
    </message>
    <message>
        <source>移出分组失败</source>
        <translation>Failed to remove the preset from group.</translation>
    </message>
    <message>
        <source>轮巡保存失败</source>
        <translation>Failed to save the loops.</translation>
    </message>
    <message>
        <source>轮巡启停失败</source>
        <translation>Failed to start or stop the loop.</translation>
    </message>
    <message>
        <source>输出测试失败</source>
        <translation>Output test failed.</translation>
    </message>
    <message>
        <source>输出标记失败</source>
        <translation>Failed to mark the outputs.</translation>
    </message>
    <message>
        <source>分组保存失败</source>
        <translation>Failed to save the group.</translation>
    </message>
    <message>
        <source>分组重命名失败</source>
        <translation>Failed to rename the group.</translation>
    </message>
    <message>
        <source>裁剪失败</source>
        <translation>Cropping failed.</translation>
    </message>
    <message>
        <source>裁剪信号删除失败</source>
        <translation>Failed to delete the cropped signal.</translation>
    </message>
    <message>
        <source>绑定失败</source>
        <translation>Binding failed.</translation>
    </message>
    <message>
        <source>解绑失败</source>
        <translation>Unbinding failed.</translation>
    </message>
    <message>
        <source>绑定重置失败</source>
        <translation>Failed to reset the bindings.</translation>
    </message>
    <message>
        <source>添加IPC失败</source>
        <translation>Failed to add the IPC</translation>
    </message>
    <message>
        <source>修改IPC失败</source>
        <translation>Failed to change the IPC</translation>
    </message>
    <message>
        <source>删除IPC失败</source>
        <translation>Failed to delete the IPC</translation>
    </message>
    <message>
        <source>新建KVM信号源失败</source>
        <translation>Failed to create KVM signal source.</translation>
    </message>
    <message>
        <source>KVM信号源保存失败</source>
        <translation>Failed to save the KVM signal source.</translation>
    </message>
    <message>
        <source>KVM信号源删除失败</source>
        <translation>Failed to delete the KVM signal source.</translation>
    </message>
    <message>
        <source>KVM信号源重命名失败</source>
        <translation>Failed to rename the KVM signal source.</translation>
    </message>
    <message>
        <source>视频切换失败</source>
        <translation>Video switching failed.</translation>
    </message>
    <message>
        <source>矩阵预案保存失败</source>
        <translation>Failed to save the matrix preset.</translation>
    </message>
    <message>
        <source>矩阵预案调用失败</source>
        <translation>Failed to load the matrix preset.</translation>
    </message>
    <message>
        <source>矩阵预案删除失败</source>
        <translation>Failed to delete the matrix preset.</translation>
    </message>
    <message>
        <source>矩阵预案重命名失败</source>
        <translation>Failed to rename the matrix preset.</translation>
    </message>
    <message>
        <source>矩阵输出清空失败</source>
        <translation>Failed to clear the matrix outputs.</translation>
    </message>
    <message>
        <source>坐席新建失败</source>
        <translation>Failed to create the KVM workstation.</translation>
    </message>
    <message>
        <source>删除坐席失败</source>
        <translation>Failed to delete KVM workstation.</translation>
    </message>
    <message>
        <source>坐席保存失败</source>
        <translation>Failed to save the KVM workstation.</translation>
    </message>
    <message>
        <source>坐席清空失败</source>
        <translation>Failed to clear the KVM workstation.</translation>
    </message>
    <message>
        <source>用户删除失败</source>
        <translation>Failed to delete the users.</translation>
    </message>
    <message>
        <source>用户保存失败</source>
        <translation>Failed to save the user.</translation>
    </message>
    <message>
        <source>重置密码失败</source>
        <translation>Failed to reset password.</translation>
    </message>
    <message>
        <source>账号密码更新失败</source>
        <translation>Failed to update password.</translation>
    </message>
    <message>
        <source>指令保存失败</source>
        <translation>Failed to save the command.</translation>
    </message>
    <message>
        <source>指令删除失败</source>
        <translation>Failed to delete the commands.</translation>
    </message>
    <message>
        <source>调用失败</source>
        <translation>Failed to execute command.</translation>
    </message>
    <message>
        <source>IPC账号密码验证失败</source>
        <translation>Failed to verify the camera&apos;s account and password.</translation>
    </message>
    <message>
        <source>云台控制失败</source>
        <translation>Failed to move the camera.</translation>
    </message>
    <message>
        <source>云台步长恢复失败</source>
        <translation>Failed to restore the camera&apos;s step.</translation>
    </message>
</context>
<context>
    <name>COutcomeDoubtTip</name>
    <message>
        <source>上一条命令的结果提示可能有误，页面显示的是管理设备的当前状态</source>
        <translation>The result shown for the last command may be wrong; the page shows what the manager holds now.</translation>
    </message>
</context>
<context>
    <name>CUnansweredTip</name>
    <message>
        <source>管理设备尚未应答，请稍候</source>
        <translation>The manager has not answered yet. Please wait.</translation>
    </message>
</context>
<context>
    <name>CNotSentTip</name>
    <message>
        <source>调取场景“%1”</source>
        <translation>Loading preset “%1”</translation>
    </message>
    <message>
        <source>保存场景“%1”</source>
        <translation>Saving preset “%1”</translation>
    </message>
    <message>
        <source>删除场景“%1”</source>
        <translation>Deleting preset “%1”</translation>
    </message>
    <message>
        <source>保存轮巡“%1”</source>
        <translation>Saving loop “%1”</translation>
    </message>
    <message>
        <source>启动轮巡“%1”</source>
        <translation>Starting loop “%1”</translation>
    </message>
    <message>
        <source>停止轮巡“%1”</source>
        <translation>Stopping loop “%1”</translation>
    </message>
    <message>
        <source>调取矩阵预案“%1”</source>
        <translation>Loading matrix preset “%1”</translation>
    </message>
    <message>
        <source>保存矩阵预案“%1”</source>
        <translation>Saving matrix preset “%1”</translation>
    </message>
    <message>
        <source>删除矩阵预案“%1”</source>
        <translation>Deleting matrix preset “%1”</translation>
    </message>
    <message>
        <source>此命令</source>
        <translation>This command</translation>
    </message>
    <message>
        <source>未发送：%1。管理设备尚未应答上一条同类命令</source>
        <translation>Not sent: %1. The manager has not answered the command of this kind before it.</translation>
    </message>
    <message>
        <source>IPC账号密码验证</source>
        <translation>Verifying the camera&apos;s account and password</translation>
    </message>
    <message>
        <source>KVM信号源重命名</source>
        <translation>Renaming the KVM signal source</translation>
    </message>
    <message>
        <source>上传底图</source>
        <translation>Uploading the basemap</translation>
    </message>
    <message>
        <source>云台控制</source>
        <translation>Moving the camera</translation>
    </message>
    <message>
        <source>云台步长恢复</source>
        <translation>Restoring the camera&apos;s step</translation>
    </message>
    <message>
        <source>保存KVM信号源</source>
        <translation>Saving the KVM signal source</translation>
    </message>
    <message>
        <source>保存OSD</source>
        <translation>Saving the OSD</translation>
    </message>
    <message>
        <source>保存分组</source>
        <translation>Saving the group</translation>
    </message>
    <message>
        <source>保存场景</source>
        <translation>Saving the preset</translation>
    </message>
    <message>
        <source>保存坐席</source>
        <translation>Saving the KVM workstation</translation>
    </message>
    <message>
        <source>保存屏组</source>
        <translation>Saving the screen group</translation>
    </message>
    <message>
        <source>保存指令</source>
        <translation>Saving the command</translation>
    </message>
    <message>
        <source>保存用户</source>
        <translation>Saving the user</translation>
    </message>
    <message>
        <source>保存矩阵预案</source>
        <translation>Saving the matrix preset</translation>
    </message>
    <message>
        <source>保存轮巡</source>
        <translation>Saving the loops</translation>
    </message>
    <message>
        <source>保存音频矩阵预案</source>
        <translation>Saving the audio matrix preset</translation>
    </message>
    <message>
        <source>保持窗口宽高比</source>
        <translation>Keeping the window&apos;s aspect ratio</translation>
    </message>
    <message>
        <source>信号OSD启用设置</source>
        <translation>Switching the signal&apos;s OSD on or off</translation>
    </message>
    <message>
        <source>信号重命名</source>
        <translation>Renaming the signal</translation>
    </message>
    <message>
        <source>修改IPC</source>
        <translation>Changing the IPC</translation>
    </message>
    <message>
        <source>修改信号</source>
        <translation>Changing the signal</translation>
    </message>
    <message>
        <source>关窗</source>
        <translation>Closing the window</translation>
    </message>
    <message>
        <source>关闭裁剪预览</source>
        <translation>Closing the crop preview</translation>
    </message>
    <message>
        <source>分组重命名</source>
        <translation>Renaming the group</translation>
    </message>
    <message>
        <source>删除IPC</source>
        <translation>Deleting the IPC</translation>
    </message>
    <message>
        <source>删除KVM信号源</source>
        <translation>Deleting the KVM signal source</translation>
    </message>
    <message>
        <source>删除OSD</source>
        <translation>Deleting the OSD</translation>
    </message>
    <message>
        <source>删除信号OSD底图</source>
        <translation>Deleting the signal&apos;s OSD picture</translation>
    </message>
    <message>
        <source>删除分组</source>
        <translation>Deleting the group</translation>
    </message>
    <message>
        <source>删除场景</source>
        <translation>Deleting the preset</translation>
    </message>
    <message>
        <source>删除坐席</source>
        <translation>Deleting the KVM workstation</translation>
    </message>
    <message>
        <source>删除屏组</source>
        <translation>Deleting the screen group</translation>
    </message>
    <message>
        <source>删除底图</source>
        <translation>Deleting the basemap</translation>
    </message>
    <message>
        <source>删除指令</source>
        <translation>Deleting the commands</translation>
    </message>
    <message>
        <source>删除用户</source>
        <translation>Deleting the users</translation>
    </message>
    <message>
        <source>删除矩阵预案</source>
        <translation>Deleting the matrix preset</translation>
    </message>
    <message>
        <source>删除裁剪信号</source>
        <translation>Deleting the cropped signal</translation>
    </message>
    <message>
        <source>删除轮巡</source>
        <translation>Deleting the loop</translation>
    </message>
    <message>
        <source>场景分组重命名</source>
        <translation>Renaming the preset group</translation>
    </message>
    <message>
        <source>场景重命名</source>
        <translation>Renaming the preset</translation>
    </message>
    <message>
        <source>底图启用设置</source>
        <translation>Switching the basemap on or off</translation>
    </message>
    <message>
        <source>开窗</source>
        <translation>Opening the window</translation>
    </message>
    <message>
        <source>打开裁剪预览</source>
        <translation>Opening the crop preview</translation>
    </message>
    <message>
        <source>新建KVM信号源</source>
        <translation>Creating the KVM signal source</translation>
    </message>
    <message>
        <source>新建分组</source>
        <translation>Creating the group</translation>
    </message>
    <message>
        <source>新建坐席</source>
        <translation>Creating the KVM workstation</translation>
    </message>
    <message>
        <source>更新账号密码</source>
        <translation>Updating the password</translation>
    </message>
    <message>
        <source>替换窗口信号</source>
        <translation>Replacing the window&apos;s signal</translation>
    </message>
    <message>
        <source>添加IPC</source>
        <translation>Adding the IPC</translation>
    </message>
    <message>
        <source>添加到分组</source>
        <translation>Adding the preset to a group</translation>
    </message>
    <message>
        <source>清空坐席</source>
        <translation>Clearing the KVM workstation</translation>
    </message>
    <message>
        <source>清空屏幕</source>
        <translation>Clearing the screen</translation>
    </message>
    <message>
        <source>清空矩阵输出</source>
        <translation>Clearing the matrix outputs</translation>
    </message>
    <message>
        <source>矩阵预案重命名</source>
        <translation>Renaming the matrix preset</translation>
    </message>
    <message>
        <source>移出分组</source>
        <translation>Removing the preset from its group</translation>
    </message>
    <message>
        <source>移动窗口</source>
        <translation>Moving the window</translation>
    </message>
    <message>
        <source>绑定</source>
        <translation>Binding</translation>
    </message>
    <message>
        <source>裁剪</source>
        <translation>Cropping</translation>
    </message>
    <message>
        <source>视频切换</source>
        <translation>Switching the video</translation>
    </message>
    <message>
        <source>解绑</source>
        <translation>Unbinding</translation>
    </message>
    <message>
        <source>设置OSD</source>
        <translation>Setting the OSD</translation>
    </message>
    <message>
        <source>设置信号OSD</source>
        <translation>Setting the signal&apos;s OSD</translation>
    </message>
    <message>
        <source>设置信号音量</source>
        <translation>Setting the signal&apos;s volume</translation>
    </message>
    <message>
        <source>设置分割线</source>
        <translation>Setting the split lines</translation>
    </message>
    <message>
        <source>设置底图</source>
        <translation>Setting the basemap</translation>
    </message>
    <message>
        <source>设置底图显示方式</source>
        <translation>Setting the basemap display mode</translation>
    </message>
    <message>
        <source>设置窗口画质增强</source>
        <translation>Setting the window&apos;s picture enhancement</translation>
    </message>
    <message>
        <source>设置窗口音频输出</source>
        <translation>Setting the window&apos;s audio output</translation>
    </message>
    <message>
        <source>调取场景</source>
        <translation>Loading the preset</translation>
    </message>
    <message>
        <source>调取矩阵预案</source>
        <translation>Loading the matrix preset</translation>
    </message>
    <message>
        <source>调取音频矩阵预案</source>
        <translation>Loading the audio matrix preset</translation>
    </message>
    <message>
        <source>调整窗口层次</source>
        <translation>Changing the window&apos;s layer</translation>
    </message>
    <message>
        <source>调用指令</source>
        <translation>Sending the command</translation>
    </message>
    <message>
        <source>轮巡启停</source>
        <translation>Starting or stopping the loop</translation>
    </message>
    <message>
        <source>输出标记</source>
        <translation>Marking the outputs</translation>
    </message>
    <message>
        <source>输出测试</source>
        <translation>The output test</translation>
    </message>
    <message>
        <source>输出黑屏</source>
        <translation>Blacking out the outputs</translation>
    </message>
    <message>
        <source>重置密码</source>
        <translation>Resetting the password</translation>
    </message>
    <message>
        <source>重置绑定</source>
        <translation>Resetting the bindings</translation>
    </message>
    <message>
        <source>锁定窗口</source>
        <translation>Locking or unlocking the window</translation>
    </message>
    <message>
        <source>音频切换</source>
        <translation>Switching the audio</translation>
    </message>
</context>
<context>
    <name>CWndGoneTip</name>
    <message>
        <source>该窗口已不在屏组上，操作未发送</source>
        <translation>The window is no longer on the wall; nothing was sent.</translation>
    </message>
</context>
<context>
    <name>CAwaitedWallTip</name>
    <message>
        <source>屏组数据尚未从管理设备返回，请稍候</source>
        <translation>The screen group data has not come from the manager yet. Please wait.</translation>
    </message>
</context>
<context>
    <name>CScrnSceneWidget</name>
    <message>
        <source>场景</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>轮巡</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>调取成功</source>
        <translation>Loaded successfully.</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved successfully.</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed.</translation>
    </message>
    <message>
        <source>新建分组</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>调取场景</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>覆盖保存</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>移出分组</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>添加到分组</source>
        <translation>Add to group</translation>
    </message>
    <message>
        <source>分组名称</source>
        <translation>Group name</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>新建分组失败</source>
        <translation>Create group failed.</translation>
    </message>
    <message>
        <source>场景分组重命名失败</source>
        <translation>Failed to rename preset group.</translation>
    </message>
    <message>
        <source>删除分组</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <source>是否删除所选分组?</source>
        <translation>Do you want to delete the selected group?</translation>
    </message>
    <message>
        <source>删除分组失败</source>
        <translation>Failed to delete group.</translation>
    </message>
    <message>
        <source>添加到分组失败</source>
        <translation>Failed to add the preset to group.</translation>
    </message>
    <message>
        <source>移出分组失败</source>
        <translation>Failed to remove the preset from group.</translation>
    </message>
    <message>
        <source>场景名称</source>
        <translation>Preset name</translation>
    </message>
    <message>
        <source>重命名失败</source>
        <translation>Rename failed.</translation>
    </message>
    <message>
        <source>包含此场景的轮巡有</source>
        <translation>Loop including this preset</translation>
    </message>
    <message>
        <source>是否删除所选场景</source>
        <translation>Do you want to delete the selected preset </translation>
    </message>
    <message>
        <source>以及上述轮巡</source>
        <translation>and the loop?</translation>
    </message>
    <message>
        <source>删除场景</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>删除失败</source>
        <translation>Deletion failed.</translation>
    </message>
    <message>
        <source>场景已被修改</source>
        <translation>Preset has been modified.</translation>
    </message>
    <message>
        <source>轮巡已被修改</source>
        <translation>Loop has been changed.</translation>
    </message>
    <message>
        <source>调取失败</source>
        <translation>Load failed.</translation>
    </message>
    <message>
        <source>场景已删除，但包含它的轮巡未能删除，仍含有该场景</source>
        <translation>The preset was deleted, but the loops that include it could not be deleted and still hold it.</translation>
    </message>
    <message>
        <source>包含已删除场景的轮巡未能确认已更新，可能仍含有该场景</source>
        <translation>The loops that use the deleted preset could not be confirmed as updated; they may still hold it.</translation>
    </message>
    <message>
        <source>包含已删除场景的轮巡已更新，不再含有该场景</source>
        <translation>The loops that used the deleted preset have been updated; they no longer hold it.</translation>
    </message>
    <message>
        <source>删除时未列出的轮巡仍含有已删除的场景，已保留：</source>
        <translation>Loops not listed when the preset was deleted still use it and were kept: </translation>
    </message>
    <message>
        <source>轮巡保存未得到管理设备确认，可能未生效</source>
        <translation>The manager did not confirm the loop save; it may not have taken effect.</translation>
    </message>
</context>
<context>
    <name>CProgressListItem</name>
    <message>
        <source>重试</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>正在</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>配置文件夹 %1 无法写入（%2），本次运行的设置、记住的账号和日志都不会被保存。</source>
        <translation>The configuration folder %1 cannot be written (%2): settings, remembered accounts and the log of this run will not be kept.</translation>
    </message>
    <message>
        <source>也无法防止再打开一个客户端：单实例保护已关闭。</source>
        <translation>Nothing prevents a second copy of the client from starting either: the single-instance check is off.</translation>
    </message>
</context>
<context>
    <name>CWallListTip</name>
    <message>
        <source>场景列表尚未从管理设备返回</source>
        <translation>The preset list has not come from the manager yet.</translation>
    </message>
    <message>
        <source>轮巡列表尚未从管理设备返回</source>
        <translation>The loop list has not come from the manager yet.</translation>
    </message>
    <message>
        <source>管理设备拒绝了场景列表的读取或发来的数据无法解析，正在重新读取…</source>
        <translation>The manager refused the preset list or sent data that cannot be read, reading it again…</translation>
    </message>
    <message>
        <source>管理设备拒绝了轮巡列表的读取或发来的数据无法解析，正在重新读取…</source>
        <translation>The manager refused the loop list or sent data that cannot be read, reading it again…</translation>
    </message>
    <message>
        <source>轮巡列表尚未从管理设备返回，显示的是上次读取的列表</source>
        <translation>The loop list has not come from the manager yet; the list shown is the one last read.</translation>
    </message>
    <message>
        <source>显示的是上次读取的轮巡列表；管理设备拒绝了读取或发来的数据无法解析，正在重新读取…</source>
        <translation>Showing the last known loop list; the manager refused it or sent data that cannot be read, reading it again…</translation>
    </message>
    <message>
        <source>场景列表尚未从管理设备返回，正在重新读取…</source>
        <translation>The preset list has not come from the manager yet, reading it again…</translation>
    </message>
    <message>
        <source>轮巡列表尚未从管理设备返回，正在重新读取…</source>
        <translation>The loop list has not come from the manager yet, reading it again…</translation>
    </message>
</context>
</TS>
