<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>QWorkItemDlg</name>
    <message>
        <source>工单信息设置</source>
        <translation>Work order settings</translation>
    </message>
    <message>
        <source>名称不能为空.</source>
        <translation>The name cannot be empty.</translation>
    </message>
    <message>
        <source>你输入的名称:%1 重复.</source>
        <translation>The name you entered, %1, already exists.</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>QWorkItemUI</name>
    <message>
        <source>信息设置</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>备注信息：</source>
        <translation>Remarks:</translation>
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
    <name>QWorkMgrCtrl</name>
    <message>
        <source>工单文件 %1 已损坏且无法改名，工单不会被保存</source>
        <translation>The work-order file %1 is damaged and cannot be renamed; the work orders will not be saved</translation>
    </message>
    <message>
        <source>工单文件 %1 已损坏，已改名为 %2</source>
        <translation>The work-order file %1 is damaged; it was renamed to %2</translation>
    </message>
</context>
<context>
    <name>QWorkMgrUI</name>
    <message>
        <source>QWorkMgrUI</source>
        <translation>QWorkMgrUI</translation>
    </message>
    <message>
        <source>QSplitter::handle { background-color: black }</source>
        <translation>QSplitter::handle { background-color: black }</translation>
    </message>
    <message>
        <source>工作任务表</source>
        <translation>Work orders</translation>
    </message>
    <message>
        <source>background-color: rgb(212, 212, 212);</source>
        <translation>background-color: rgb(212, 212, 212);</translation>
    </message>
    <message>
        <source>添加任务单</source>
        <translation>Add a work order</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除任务单</source>
        <translation>Delete the work order</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>修改任务单名称或备注信息</source>
        <translation>Change the work order&apos;s name or remarks</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>使用任务单</source>
        <translation>Use the work order</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>当前选择的任务表：</source>
        <translation>Selected work order:</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>添加型号到检测列表</source>
        <translation>Add models to the detection list</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt;</source>
        <translation>&lt;&lt;&lt;</translation>
    </message>
    <message>
        <source>从检测列表移除所选型号</source>
        <translation>Remove the selected models from the detection list</translation>
    </message>
    <message>
        <source>&gt;&gt;&gt;</source>
        <translation>&gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Thumbnail</translation>
    </message>
    <message>
        <source>只看已选</source>
        <translation>Selected only</translation>
    </message>
    <message>
        <source>只看未选</source>
        <translation>Unselected only</translation>
    </message>
    <message>
        <source>显示全部</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>查找：</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>检测模板管理</source>
        <translation>Detection templates</translation>
    </message>
    <message>
        <source>当前使用的工单为 %1 </source>
        <translation>The work order in use is %1 </translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>共 %1 个</source>
        <translation>%1 in all</translation>
    </message>
    <message>
        <source>工单 %1 被设为应用</source>
        <translation>Work order %1 is now in use</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>%1任务单正在使用不能被删除,请先切换到其他任务单,再删除该任务单？</source>
        <translation>The work order %1 is in use and cannot be deleted: switch to another work order first, then delete it.</translation>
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
        <source>是否要删除 %1 模型？</source>
        <translation>Delete the model %1?</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>以下型号为重复添加：
%1已被忽略.</source>
        <translation>These models were added more than once:
%1and were ignored.</translation>
    </message>
</context>
</TS>
