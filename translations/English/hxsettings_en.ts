<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>QAlgParamDlg</name>
    <message>
        <source>算法参数设置</source>
        <translation>Algorithm parameter settings</translation>
    </message>
    <message>
        <source>检测背景图更换:</source>
        <translation>Detection background:</translation>
    </message>
    <message>
        <source>查看检测背景</source>
        <translation>Show the detection background</translation>
    </message>
    <message>
        <source>是否使用背景图找圆算法</source>
        <translation>Find the circle with the background picture</translation>
    </message>
    <message>
        <source>是否使用图像增强</source>
        <translation>Enhance the image</translation>
    </message>
    <message>
        <source>圆半径大小过滤：</source>
        <translation>Circle radius filter:</translation>
    </message>
    <message>
        <source>二级圆定位:</source>
        <translation>Second-level circle positioning:</translation>
    </message>
    <message>
        <source>边缘对比度：</source>
        <translation>Edge contrast:</translation>
    </message>
    <message>
        <source>边缘宽度：</source>
        <translation>Edge width:</translation>
    </message>
    <message>
        <source>边缘转换：</source>
        <translation>Edge transition:</translation>
    </message>
    <message>
        <source>从深到浅</source>
        <translation>Dark to light</translation>
    </message>
    <message>
        <source>从浅到深</source>
        <translation>Light to dark</translation>
    </message>
    <message>
        <source>参数已生效！！！</source>
        <translation>The parameters are in effect!</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>参数已生效，但保存失败，重启后将恢复原值。</source>
        <translation>The parameters are in effect but could not be saved; after a restart the former values return.</translation>
    </message>
    <message>
        <source>请选择您的背景图</source>
        <translation>Please choose your background picture</translation>
    </message>
    <message>
        <source>背景图更新失败，原背景图保持不变。</source>
        <translation>The background picture could not be replaced; the former one is kept.</translation>
    </message>
    <message>
        <source>背景图更新完成，请重启本软件.</source>
        <translation>The background picture was replaced; please restart the program.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>QCamSettingDlg</name>
    <message>
        <source>相机配置</source>
        <translation>Camera settings</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>显示名称：</source>
        <translation>Display name:</translation>
    </message>
    <message>
        <source>相机类型：</source>
        <translation>Camera type:</translation>
    </message>
    <message>
        <source>虚拟相机</source>
        <translation>Virtual camera</translation>
    </message>
    <message>
        <source>海康相机</source>
        <translation>HIK camera</translation>
    </message>
    <message>
        <source>堡盟相机</source>
        <translation>Baumer camera</translation>
    </message>
    <message>
        <source>图像宽度：</source>
        <translation>Image width:</translation>
    </message>
    <message>
        <source>图像高度：</source>
        <translation>Image height:</translation>
    </message>
    <message>
        <source>图像格式：</source>
        <translation>Pixel format:</translation>
    </message>
    <message>
        <source>Gray8</source>
        <translation>Gray8</translation>
    </message>
    <message>
        <source>RGB32</source>
        <translation>RGB32</translation>
    </message>
    <message>
        <source>曝光：</source>
        <translation>Exposure:</translation>
    </message>
    <message>
        <source>增益：</source>
        <translation>Gain:</translation>
    </message>
    <message>
        <source>路径：</source>
        <translation>Path:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>内触发</source>
        <translation>Internal trigger</translation>
    </message>
    <message>
        <source>外触发</source>
        <translation>External trigger</translation>
    </message>
    <message>
        <source>软触发</source>
        <translation>Software trigger</translation>
    </message>
    <message>
        <source>触发</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>图像宽度和高度须为1-65535的整数。</source>
        <translation>The image width and height must be whole numbers from 1 to 65535.</translation>
    </message>
    <message>
        <source>曝光和增益须为不小于0的整数。</source>
        <translation>The exposure and the gain must be whole numbers of at least 0.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>QDebugDlg</name>
    <message>
        <source>QDebugDlg</source>
        <translation>QDebugDlg</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;右侧是算法裁剪后的图像、匹配的型号、算法匹配的最小阈值、匹配模板对应的直径和厚度（新建模板时输入的）&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;On the right: the picture as the algorithm cut it out, the matched model, the smallest distance of the match, and the matched template&apos;s diameter and thickness (as entered when the template was made)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>000000</source>
        <translation>000000</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0.0</translation>
    </message>
    <message>
        <source>厚度mm:</source>
        <translation>Thickness (mm):</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>直径mm：</source>
        <translation>Diameter (mm):</translation>
    </message>
    <message>
        <source>开始模拟检测</source>
        <translation>Start simulated detection</translation>
    </message>
    <message>
        <source>采集一张</source>
        <translation>Capture one</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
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
<context>
    <name>hxSystemConfigUI</name>
    <message>
        <source>hxSystemConfigUI</source>
        <translation>hxSystemConfigUI</translation>
    </message>
    <message>
        <source>系统语言设置：</source>
        <translation>Interface language:</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>图像保存相关：</source>
        <translation>Picture saving:</translation>
    </message>
    <message>
        <source>是否保存识别NG抠图</source>
        <translation>Save NG recognition cut-outs</translation>
    </message>
    <message>
        <source>是否保存识别OK抠图</source>
        <translation>Save OK recognition cut-outs</translation>
    </message>
    <message>
        <source>是否保存识别NG原始图</source>
        <translation>Save NG recognition originals</translation>
    </message>
    <message>
        <source>是否保存识别OK原始图</source>
        <translation>Save OK recognition originals</translation>
    </message>
    <message>
        <source>是否保存定位NG原始图</source>
        <translation>Save NG positioning originals</translation>
    </message>
    <message>
        <source>是否保存定位OK原始图</source>
        <translation>Save OK positioning originals</translation>
    </message>
    <message>
        <source>图像存储路径：</source>
        <translation>Picture folder:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>通讯配置：</source>
        <translation>Communication:</translation>
    </message>
    <message>
        <source>TCP服务端口：</source>
        <translation>TCP server port:</translation>
    </message>
    <message>
        <source>其他：</source>
        <translation>Other:</translation>
    </message>
    <message>
        <source>本系统标题：</source>
        <translation>System title:</translation>
    </message>
    <message>
        <source>启动时默认后台运行</source>
        <translation>Start in the background</translation>
    </message>
    <message>
        <source>关闭主窗口时在后台运行</source>
        <translation>Keep running when closed</translation>
    </message>
    <message>
        <source>系统参数已保存且生效！！！</source>
        <translation>The system settings are saved and in effect!</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>端口范围为1-65535</source>
        <translation>The port must be from 1 to 65535</translation>
    </message>
    <message>
        <source>系统参数已生效，但保存失败，重启后将恢复原值。</source>
        <translation>The system settings are in effect but could not be saved; after a restart the former values return.</translation>
    </message>
    <message>
        <source>选择文件夹</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
</TS>
