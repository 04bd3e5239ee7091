<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ModelsModel</name>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
</context>
<context>
    <name>ProgressView</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QModelMgrDlg</name>
    <message>
        <source>QModelMgrDlg</source>
        <translation>QModelMgrDlg</translation>
    </message>
    <message>
        <source>模板型号查询</source>
        <translation>Template model search</translation>
    </message>
    <message>
        <source>查找：</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>图片显示：</source>
        <translation>Pictures:</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>添加已裁剪的轮毂图片</source>
        <translation>Add cropped wheel hub pictures</translation>
    </message>
    <message>
        <source>删除所有模板</source>
        <translation>Delete all templates</translation>
    </message>
    <message>
        <source>轮毂信息：</source>
        <translation>Wheel hub:</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>厚度(mm)</source>
        <translation>Thickness (mm)</translation>
    </message>
    <message>
        <source>直径(mm)</source>
        <translation>Diameter (mm)</translation>
    </message>
    <message>
        <source>旋转次数</source>
        <translation>Rotations</translation>
    </message>
    <message>
        <source>加入训练</source>
        <translation>Include in training</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Thumbnail</translation>
    </message>
    <message>
        <source>严格</source>
        <translation>Strict</translation>
    </message>
    <message>
        <source>宽松</source>
        <translation>Loose</translation>
    </message>
    <message>
        <source>阈值调节</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>基本操作</source>
        <translation>Basic operations</translation>
    </message>
    <message>
        <source>新建模板</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>添加新的模板</source>
        <translation>Add a new template</translation>
    </message>
    <message>
        <source>删除模板</source>
        <translation>Delete template</translation>
    </message>
    <message>
        <source>训练模板</source>
        <translation>Train template</translation>
    </message>
    <message>
        <source>训练当前模板</source>
        <translation>Train the current template</translation>
    </message>
    <message>
        <source>修改确认</source>
        <translation>Confirm changes</translation>
    </message>
    <message>
        <source>确认修改，每次修改模板的参数后都要确认修改才有效</source>
        <translation>Confirm the changes: changed template parameters take effect only once confirmed</translation>
    </message>
    <message>
        <source>修改型号名</source>
        <translation>Rename model</translation>
    </message>
    <message>
        <source>训练全部</source>
        <translation>Train all</translation>
    </message>
    <message>
        <source>训练所有模板，消耗时间会较长</source>
        <translation>Train all templates; this takes a long time</translation>
    </message>
</context>
<context>
    <name>QShowImg</name>
    <message>
        <source>检测背景图像显示</source>
        <translation>Detection background picture</translation>
    </message>
    <message>
        <source>pic</source>
        <translation>pic</translation>
    </message>
    <message>
        <source>我要更换背景</source>
        <translation>Change the background</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>没有用于检测的背景图，请更换检测背景</source>
        <translation>There is no background picture for detection: please change the detection background</translation>
    </message>
</context>
</TS>
