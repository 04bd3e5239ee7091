<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>LeftOutModels</name>
    <message>
        <source>型号 %1 未校准，不参与识别，请重新训练</source>
        <translation>Model %1 is not calibrated and takes no part in recognition: train it again</translation>
    </message>
    <message>
        <source>型号 %1 无法与其他型号区分，不参与识别</source>
        <translation>Model %1 cannot be told from the other models and takes no part in recognition</translation>
    </message>
</context>
<context>
    <name>ModuleLoadSteps</name>
    <message>
        <source>Corectrl模块加载失败,请检查!</source>
        <translation>The core-control module failed to load, please check!</translation>
    </message>
    <message>
        <source>camera.json文件出错,请检查!</source>
        <translation>The file camera.json is faulty, please check!</translation>
    </message>
    <message>
        <source>hxbengine模块加载失败,请检查!</source>
        <translation>The hxbengine module failed to load, please check!</translation>
    </message>
    <message>
        <source>hxdesigner模块加载失败,请检查!</source>
        <translation>The hxdesigner module failed to load, please check!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>QMySplashScreen</name>
    <message>
        <source>程序正在启动...</source>
        <translation>The program is starting...</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>轮毂识别系统</source>
        <translation>Wheel Hub Recognition System</translation>
    </message>
</context>
<context>
    <name>RoiImgViewer</name>
    <message>
        <source>line item is already created</source>
        <translation>line item is already created</translation>
    </message>
    <message>
        <source>rect item is already created</source>
        <translation>rect item is already created</translation>
    </message>
    <message>
        <source>line item is not created</source>
        <translation>line item is not created</translation>
    </message>
</context>
<context>
    <name>WheelCtrl</name>
    <message>
        <source>未登录</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>设置文件已损坏，不能以默认设置启动：%1</source>
        <translation>The settings file is damaged; the station does not start on default settings: %1</translation>
    </message>
    <message>
        <source>结果数据库 %1 无法使用：%2</source>
        <translation>The result database %1 cannot be used: %2</translation>
    </message>
</context>
<context>
    <name>hxImageCaliUI</name>
    <message>
        <source>相机视场标定</source>
        <translation>Camera Field Calibration</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>选择标定图像</source>
        <translation>Choose calibration image</translation>
    </message>
    <message>
        <source>P1_X：</source>
        <translation>P1_X:</translation>
    </message>
    <message>
        <source>1200</source>
        <translation>1200</translation>
    </message>
    <message>
        <source>P1_Y:</source>
        <translation>P1_Y:</translation>
    </message>
    <message>
        <source>P2_X:</source>
        <translation>P2_X:</translation>
    </message>
    <message>
        <source>P2_Y:</source>
        <translation>P2_Y:</translation>
    </message>
    <message>
        <source>两点像素距离px：</source>
        <translation>Pixel distance of the points (px):</translation>
    </message>
    <message>
        <source>两点实际距离mm：</source>
        <translation>Real distance of the points (mm):</translation>
    </message>
    <message>
        <source>像素比例值(mm/px)：</source>
        <translation>Pixel scale (mm/px):</translation>
    </message>
    <message>
        <source>解锁</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>物理X方向偏移：</source>
        <translation>Physical X offset:</translation>
    </message>
    <message>
        <source>物理Y方向偏移：</source>
        <translation>Physical Y offset:</translation>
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
        <source>上锁</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>不能操作,请解锁</source>
        <translation>Locked: please unlock first</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>两点像素距离和实际距离必须是大于0的数字。</source>
        <translation>The pixel distance and the real distance of the two points must be numbers greater than 0.</translation>
    </message>
    <message>
        <source>物理偏移必须是数字。</source>
        <translation>The physical offsets must be numbers.</translation>
    </message>
    <message>
        <source>标定参数保存失败，本次运行仍使用新的标定值。</source>
        <translation>The calibration values could not be saved; this run still uses the new values.</translation>
    </message>
    <message>
        <source>选择标定图</source>
        <translation>Choose calibration picture</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Image Files (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>无法读取所选图像。</source>
        <translation>The chosen image cannot be read.</translation>
    </message>
    <message>
        <source>标定图像保存失败，原标定图像保持不变。</source>
        <translation>The calibration image could not be saved; the previous calibration image is kept.</translation>
    </message>
</context>
<context>
    <name>hxMainWin</name>
    <message>
        <source>轮毂型号识别系统</source>
        <translation>Wheel Hub Model Recognition System</translation>
    </message>
    <message>
        <source>image_zoom.ui</source>
        <translation>image_zoom.ui</translation>
    </message>
    <message>
        <source>状态信息</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>开始检测</source>
        <translation>Start detection</translation>
    </message>
    <message>
        <source>检测结果</source>
        <translation>Detection result</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0.0</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>匹配值</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>检测状态</source>
        <translation>Detection state</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>(0.0)</source>
        <translation>(0.0)</translation>
    </message>
    <message>
        <source>圆心坐标</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>定位结果</source>
        <translation>Positioning result</translation>
    </message>
    <message>
        <source>定位耗时</source>
        <translation>Positioning time</translation>
    </message>
    <message>
        <source>识别耗时</source>
        <translation>Run time</translation>
    </message>
    <message>
        <source>分数</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>统计结果</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>型号数量</source>
        <translation>Model count</translation>
    </message>
    <message>
        <source>modelID_detect</source>
        <translation>modelID_detect</translation>
    </message>
    <message>
        <source>count</source>
        <translation>count</translation>
    </message>
    <message>
        <source>型号管理</source>
        <translation>Models</translation>
    </message>
    <message>
        <source>数据查询</source>
        <translation>Data query</translation>
    </message>
    <message>
        <source>检测勾选</source>
        <translation>Detection selection</translation>
    </message>
    <message>
        <source>辅助工具</source>
        <translation>Auxiliary tools</translation>
    </message>
    <message>
        <source>班次设置</source>
        <translation>Shift settings</translation>
    </message>
    <message>
        <source>光栅标定</source>
        <translation>Grating calibration</translation>
    </message>
    <message>
        <source>IP设置</source>
        <translation>IP settings</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>User management</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>相机配置</source>
        <translation>Camera settings</translation>
    </message>
    <message>
        <source>定位标定</source>
        <translation>Positioning calibration</translation>
    </message>
    <message>
        <source>图像标定</source>
        <translation>Image calibration</translation>
    </message>
    <message>
        <source>算法设置</source>
        <translation>Algorithm settings</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>系统时间</source>
        <translation>System time</translation>
    </message>
    <message>
        <source>用户:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>历史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>停止检测</source>
        <translation>Stop detection</translation>
    </message>
    <message>
        <source>运行时长:</source>
        <translation>Running time:</translation>
    </message>
    <message>
        <source>检测中...</source>
        <translation>Detecting...</translation>
    </message>
    <message>
        <source>已停止检测...</source>
        <translation>Detection stopped...</translation>
    </message>
    <message>
        <source>正在检测型号数</source>
        <translation>Models in detection</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>分</source>
        <translation>min </translation>
    </message>
    <message>
        <source>时</source>
        <translation>h </translation>
    </message>
    <message>
        <source>天</source>
        <translation>d </translation>
    </message>
    <message>
        <source>识别生产线上每个轮毂的型号，并定位其气门孔的角度与圆心</source>
        <translation>Recognises the model of every wheel hub on the production line and locates the angle and centre of its valve hole</translation>
    </message>
    <message>
        <source>若需要进一步了解该产品的相关信息，请访问我们的网站</source>
        <translation>For further information about this product, please visit our web site</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>算法版本</source>
        <translation>Algorithm version</translation>
    </message>
    <message>
        <source>最后更新时间</source>
        <translation>Last updated</translation>
    </message>
    <message>
        <source>版权所有，保留一切权利。</source>
        <translation>Copyright. All rights reserved.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>后台运行</source>
        <translation>Run in background</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>显示界面</source>
        <translation>Show window</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请停止检测再使用该功能.</source>
        <translation>Please stop detection before using this function.</translation>
    </message>
    <message>
        <source>该功能未启用.</source>
        <translation>This function is not enabled.</translation>
    </message>
    <message>
        <source>你确定要注销</source>
        <translation>Are you sure you want to log out</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>注 销</source>
        <translation>Log out</translation>
    </message>
    <message>
        <source>登 录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>调试工具</source>
        <translation>Debugging tools</translation>
    </message>
    <message>
        <source>系统参数设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>算法参数</source>
        <translation>Algorithm parameters</translation>
    </message>
    <message>
        <source>模板管理</source>
        <translation>Template management</translation>
    </message>
    <message>
        <source>按下了停止检测按钮，检测功能关闭</source>
        <translation>The stop button was pressed: detection is off</translation>
    </message>
    <message>
        <source>按下了开始检测按钮，检测功能开启</source>
        <translation>The start button was pressed: detection is on</translation>
    </message>
    <message>
        <source>将清空所有数据</source>
        <translation>All data will be cleared</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>按下了清零按钮，数据全部清零</source>
        <translation>The clear button was pressed: all data cleared</translation>
    </message>
    <message>
        <source>获得图像,正在计算中...</source>
        <translation>Picture received, computing...</translation>
    </message>
    <message>
        <source>显示识别结果</source>
        <translation>Showing the recognition result</translation>
    </message>
    <message>
        <source>PLC已收到相关设置参数！</source>
        <translation>The PLC has received the settings!</translation>
    </message>
    <message>
        <source>已打开</source>
        <translation>open</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>%1 相机 %2 故障：%3</source>
        <translation>%1 Camera %2 fault: %3</translation>
    </message>
    <message>
        <source>未取到图像</source>
        <translation>no picture acquired</translation>
    </message>
    <message>
        <source>线控服务未启动：端口 %1 被占用</source>
        <translation>Line control service not started: port %1 is in use</translation>
    </message>
    <message>
        <source>线控服务未启动：%1</source>
        <translation>Line control service not started: %1</translation>
    </message>
    <message>
        <source>相机模块拒绝了%1次触发（等待的拍照任务已满或相机未运行），这些工件没有检测结果</source>
        <translation>The camera module refused %1 triggers (too many triggers waiting, or the camera is not running); those hubs have no result</translation>
    </message>
    <message>
        <source>%1 条结果未存入数据库</source>
        <translation>%1 results not stored in the database</translation>
    </message>
    <message>
        <source>结果未能存入数据库，%1 条等待自动重试</source>
        <translation>Results could not be stored in the database; %1 wait and are retried automatically</translation>
    </message>
    <message>
        <source>%1 条结果已丢弃</source>
        <translation>%1 results dropped</translation>
    </message>
    <message>
        <source>等待存入数据库的结果已满，最早的结果被丢弃</source>
        <translation>Too many results wait for the database; the oldest are dropped</translation>
    </message>
</context>
<context>
    <name>hxOperatorDialogs</name>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
