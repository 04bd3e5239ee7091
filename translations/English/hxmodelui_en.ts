<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ModelTrainer</name>
    <message>
        <source>模板训练进度</source>
        <translation>Template training</translation>
    </message>
    <message>
        <source>模板正在准备请稍后.....</source>
        <translation>Preparing the template, please wait.....</translation>
    </message>
    <message>
        <source>%1型号没有图片不能训练！</source>
        <translation>The model %1 has no pictures and cannot be trained!</translation>
    </message>
    <message>
        <source>%1的模板 正在获取特征值,请稍后....</source>
        <translation>Extracting the features of the template %1, please wait....</translation>
    </message>
    <message>
        <source>训练完成！%1s</source>
        <translation>Training finished! %1 s</translation>
    </message>
    <message>
        <source>模板更新进度</source>
        <translation>Template update</translation>
    </message>
    <message>
        <source>正在初始化所有模板 共需要训练%1个模板,请稍后.....</source>
        <translation>Initialising all templates: %1 templates to train, please wait.....</translation>
    </message>
    <message>
        <source>正在训练%1的模板 已完成%2/%3,请稍后.....</source>
        <translation>Training the template %1: %2/%3 done, please wait.....</translation>
    </message>
    <message>
        <source>%1的模板获取特征 已完成%2/%3,请稍后.....</source>
        <translation>Features of the template %1: %2/%3 done, please wait.....</translation>
    </message>
    <message>
        <source>全部模板更新完成！%1s</source>
        <translation>All templates updated! %1 s</translation>
    </message>
    <message>
        <source>%1的模板不能训练，详见日志</source>
        <translation>The template %1 cannot be trained; see the log</translation>
    </message>
    <message>
        <source>%1的缩略图保存失败，详见日志</source>
        <translation>The thumbnail of %1 could not be saved; see the log</translation>
    </message>
    <message>
        <source>%1的模板文件保存失败，详见日志</source>
        <translation>The template file of %1 could not be saved; see the log</translation>
    </message>
</context>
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
    <name>NewModelName</name>
    <message>
        <source>型号名不能为空、不能是 . 或 ..，也不能含 / \ 或控制字符</source>
        <translation>A model name cannot be empty, . or .., nor hold / \ or control characters</translation>
    </message>
    <message>
        <source>型号库中已包含该型号，请重新设置型号名！</source>
        <translation>The model library already holds this model: please choose another name!</translation>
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
    <name>QAddModel</name>
    <message>
        <source>新建模板</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>轮毂信息：</source>
        <translation>Wheel hub:</translation>
    </message>
    <message>
        <source>轮毂型号</source>
        <translation>Wheel hub model</translation>
    </message>
    <message>
        <source>直径(mm)</source>
        <translation>Diameter (mm)</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>厚度(mm)</source>
        <translation>Thickness (mm)</translation>
    </message>
    <message>
        <source>旋转次数</source>
        <translation>Rotations</translation>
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
        <source>提醒</source>
        <translation>Reminder</translation>
    </message>
    <message>
        <source>信息不能为空！</source>
        <translation>The information cannot be empty!</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>QModNamedlg</name>
    <message>
        <source>模板名修改</source>
        <translation>Rename template</translation>
    </message>
    <message>
        <source>确认修改</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>旧型号名：</source>
        <translation>Old model name:</translation>
    </message>
    <message>
        <source>新型号名：</source>
        <translation>New model name:</translation>
    </message>
    <message>
        <source>缩略图：</source>
        <translation>Thumbnail:</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>新型号名不能为空！</source>
        <translation>The new model name cannot be empty!</translation>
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
    <message>
        <source>共</source>
        <translation>In all</translation>
    </message>
    <message>
        <source>个型号</source>
        <translation>models</translation>
    </message>
    <message>
        <source>个图像</source>
        <translation>pictures</translation>
    </message>
    <message>
        <source>图像数量少于</source>
        <translation>fewer than</translation>
    </message>
    <message>
        <source>个,请及时补充训练样本</source>
        <translation>pictures, please add training samples soon</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>型号操作失败，详见日志</source>
        <translation>The model operation failed; see the log</translation>
    </message>
    <message>
        <source>按下了添加模板按钮</source>
        <translation>pressed the add-template button</translation>
    </message>
    <message>
        <source>产品信息设置</source>
        <translation>Product information</translation>
    </message>
    <message>
        <source>添加了一个新的模型</source>
        <translation>added a new model</translation>
    </message>
    <message>
        <source>请选择一个您要修改的型号！</source>
        <translation>Please choose the model to change!</translation>
    </message>
    <message>
        <source>修改了模板</source>
        <translation>changed the template</translation>
    </message>
    <message>
        <source>的参数</source>
        <translation>parameters</translation>
    </message>
    <message>
        <source>修改成功！</source>
        <translation>Changed!</translation>
    </message>
    <message>
        <source>请选择一个您要删除的型号</source>
        <translation>Please choose the model to delete</translation>
    </message>
    <message>
        <source>按下了删除模板按钮</source>
        <translation>pressed the delete-template button</translation>
    </message>
    <message>
        <source>是否删除型号</source>
        <translation>Delete the model</translation>
    </message>
    <message>
        <source>产品模板</source>
        <translation>and its templates?</translation>
    </message>
    <message>
        <source>删除了模板</source>
        <translation>deleted the template</translation>
    </message>
    <message>
        <source>当前用户没有删除所有模板的权限</source>
        <translation>The current user may not delete all templates</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>即将删除模板库里的所有模板，是否继续？</source>
        <translation>Every template of the template library is about to be deleted. Go on?</translation>
    </message>
    <message>
        <source>再次确认，是否全部删除？</source>
        <translation>Once more: delete them all?</translation>
    </message>
    <message>
        <source>没有模板!!!</source>
        <translation>There are no templates!</translation>
    </message>
    <message>
        <source>全部删除完成!!!</source>
        <translation>All deleted!</translation>
    </message>
    <message>
        <source>请选择一个您要追加图像的型号！</source>
        <translation>Please choose the model to add pictures to!</translation>
    </message>
    <message>
        <source>加载图像</source>
        <translation>Loading pictures</translation>
    </message>
    <message>
        <source>图像加载中,请稍后.....</source>
        <translation>Loading the pictures, please wait.....</translation>
    </message>
    <message>
        <source>添加失败，不能添加带检测背景的图片作为模板！！！</source>
        <translation>Not added: a picture with the detection background cannot be a template!</translation>
    </message>
    <message>
        <source>加载完成</source>
        <translation>Loaded</translation>
    </message>
    <message>
        <source>模板库正忙（训练或加载图像中），请稍后再试</source>
        <translation>The template library is busy (training or loading pictures); please try again later</translation>
    </message>
    <message>
        <source>模板图片删除</source>
        <translation>Delete template picture</translation>
    </message>
    <message>
        <source>确定删除该图像?</source>
        <translation>Delete this picture?</translation>
    </message>
    <message>
        <source>请选择一个您要训练的型号！</source>
        <translation>Please choose the model to train!</translation>
    </message>
    <message>
        <source>将对所有型号模板进行重新训练，期间系统的检测功能将不能正常运行直到模板训练完成，全部重新训练模板将需要很长时间，期间将不能进行其他工作，是否继续执行？</source>
        <translation>Every model template will be trained again. Until the training has finished the station cannot detect properly; retraining all templates takes a long time, during which no other work can be done. Go on?</translation>
    </message>
    <message>
        <source>训练模板线程未退出，请稍等</source>
        <translation>The training thread has not ended yet, please wait</translation>
    </message>
    <message>
        <source>训练了模板:%1</source>
        <translation>trained the template:%1</translation>
    </message>
    <message>
        <source>对全部模板进行了重新训练，共%1个模板</source>
        <translation>retrained all templates, %1 templates in all</translation>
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
