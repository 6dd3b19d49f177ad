<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>CanvasMoveToggle</name>
    <message>
        <source>移动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>拖动移动图层（或按住空格拖动）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CanvasZoomButton</name>
    <message>
        <source>缩放（Ctrl+滚轮）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>适应窗口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩小</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompositionWindow</name>
    <message>
        <source>合成视图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出尺寸</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自定义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景颜色…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景图片…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>适合</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出预览…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取图片: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片过大 (%1 x %2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>背景图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片 (*.png *.bmp *.jpg *.jpeg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>导出预览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法生成预览 (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法保存预览: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出预览 (Ctrl+E)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Control</name>
    <message>
        <source>the data model holds %1 records but %2 sources</source>
        <translation>数据模型有 %1 条记录，却有 %2 个数据源</translation>
    </message>
    <message>
        <source>a colour is cut short</source>
        <translation>颜色数据不完整</translation>
    </message>
    <message>
        <source>a colour has a nonzero reserved byte</source>
        <translation>颜色的保留字节不为零</translation>
    </message>
    <message>
        <source>an unset colour has components</source>
        <translation>未设置的颜色带有分量</translation>
    </message>
    <message>
        <source>a colour has the unknown model %1</source>
        <translation>颜色使用了未知的模式 %1</translation>
    </message>
    <message>
        <source>the font is cut short</source>
        <translation>字体数据不完整</translation>
    </message>
    <message>
        <source>the font has values out of range</source>
        <translation>字体的数值超出范围</translation>
    </message>
    <message>
        <source>size %1 x %2 with completion width %3 is outside 0 to %4</source>
        <translation>尺寸 %1 x %2（补齐宽度 %3）超出 0 到 %4 的范围</translation>
    </message>
    <message>
        <source>completion width %1 is smaller than the width %2</source>
        <translation>补齐宽度 %1 小于宽度 %2</translation>
    </message>
    <message>
        <source>file length %1 disagrees with the %2 bytes of pixels</source>
        <translation>文件长度 %1 与 %2 字节的像素数据不符</translation>
    </message>
    <message>
        <source>location %1, %2 is outside -%3 to %3</source>
        <translation>位置 %1, %2 超出 -%3 到 %3 的范围</translation>
    </message>
    <message>
        <source>crop corners %1, %2, %3, %4 are outside -%5 to %5</source>
        <translation>截取区域的角点 %1, %2, %3, %4 超出 -%5 到 %5 的范围</translation>
    </message>
    <message>
        <source>colour %1, %2, %3 is outside 0 to %4</source>
        <translation>颜色 %1, %2, %3 超出 0 到 %4 的范围</translation>
    </message>
    <message>
        <source>the entry is cut short</source>
        <translation>图层条目不完整</translation>
    </message>
    <message>
        <source>unknown layer kind %1</source>
        <translation>未知的图层类型 %1</translation>
    </message>
    <message>
        <source>unknown flags are set</source>
        <translation>设置了未知的标志</translation>
    </message>
    <message>
        <source>pixel lengths disagree</source>
        <translation>像素数据长度不一致</translation>
    </message>
    <message>
        <source>the text is cut short</source>
        <translation>文字数据不完整</translation>
    </message>
    <message>
        <source>the text alignment is cut short</source>
        <translation>文字对齐数据不完整</translation>
    </message>
    <message>
        <source>unknown text alignment %1</source>
        <translation>未知的文字对齐方式 %1</translation>
    </message>
    <message>
        <source>no memory for compression</source>
        <translation>压缩时内存不足</translation>
    </message>
    <message>
        <source>compression failed: %1</source>
        <translation>压缩失败: %1</translation>
    </message>
    <message>
        <source>the compressed frame does not hold %1 bytes</source>
        <translation>压缩数据帧不包含 %1 字节</translation>
    </message>
    <message>
        <source>the compressed frame does not fill its block</source>
        <translation>压缩数据帧未填满其数据块</translation>
    </message>
    <message>
        <source>no memory for decompression</source>
        <translation>解压时内存不足</translation>
    </message>
    <message>
        <source>decompression failed: %1</source>
        <translation>解压失败: %1</translation>
    </message>
    <message>
        <source>short content</source>
        <translation>内容不完整</translation>
    </message>
    <message>
        <source>the file holds %1 layers, more than the %2 this load may add</source>
        <translation>文件包含 %1 个图层，超过本次载入可添加的 %2 个</translation>
    </message>
    <message>
        <source>with layer %1 the pixels would take %2 bytes, more than the %3 this load may decode</source>
        <translation>到第 %1 个图层时像素数据将达到 %2 字节，超过本次载入可解码的 %3 字节</translation>
    </message>
    <message>
        <source>with layer %1 the decoded images would take %2 bytes, more than the %3 this load may hold</source>
        <translation>到第 %1 个图层时解码后的图像将占用 %2 字节，超过本次载入可容纳的 %3 字节</translation>
    </message>
    <message>
        <source>cannot open the file: %1</source>
        <translation>无法打开文件: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>cannot read the file: %1</source>
        <translation>无法读取文件: %1</translation>
    </message>
    <message>
        <source>not a layer project file (wrong magic)</source>
        <translation>不是图层工程文件（文件标识错误）</translation>
    </message>
    <message>
        <source>the file is truncated: %1 bytes, shorter than its header</source>
        <translation>文件不完整: 只有 %1 字节，比文件头还短</translation>
    </message>
    <message>
        <source>the file has format version %1, newer than this program reads (%2)</source>
        <translation>文件格式版本为 %1，比本程序能读取的版本（%2）新</translation>
    </message>
    <message>
        <source>unknown format version %1</source>
        <translation>未知的文件格式版本 %1</translation>
    </message>
    <message>
        <source>the header is damaged (checksum mismatch)</source>
        <translation>文件头已损坏（校验和不符）</translation>
    </message>
    <message>
        <source>unknown kind of project file %1</source>
        <translation>未知的工程文件类型 %1</translation>
    </message>
    <message>
        <source>the header has unknown flags %1</source>
        <translation>文件头带有未知的标志 %1</translation>
    </message>
    <message>
        <source>the layer table is too large (%1 bytes)</source>
        <translation>图层表过大（%1 字节）</translation>
    </message>
    <message>
        <source>the file is truncated: %1 bytes, its header promises %2</source>
        <translation>文件不完整: 只有 %1 字节，文件头声明为 %2 字节</translation>
    </message>
    <message>
        <source>the file has %1 bytes after its end</source>
        <translation>文件结尾之后还有 %1 字节</translation>
    </message>
    <message>
        <source>the header promises %1 layers, but the layer table has room for %2 at most</source>
        <translation>文件头声明有 %1 个图层，但图层表最多只能容纳 %2 个</translation>
    </message>
    <message>
        <source>cannot read the layer table: %1</source>
        <translation>无法读取图层表: %1</translation>
    </message>
    <message>
        <source>the layer table is damaged (checksum mismatch)</source>
        <translation>图层表已损坏（校验和不符）</translation>
    </message>
    <message>
        <source>layer %1: %2</source>
        <translation>第 %1 个图层: %2</translation>
    </message>
    <message>
        <source>layer %1: the compressed pixel data is too long</source>
        <translation>第 %1 个图层: 压缩的像素数据过长</translation>
    </message>
    <message>
        <source>the layer table has %1 bytes after its last layer</source>
        <translation>图层表在最后一个图层之后还有 %1 字节</translation>
    </message>
    <message>
        <source>the layers&apos; pixel data lengths disagree with the header</source>
        <translation>各图层的像素数据长度与文件头不符</translation>
    </message>
    <message>
        <source>the layers hold more pixel data than a project file takes</source>
        <translation>图层的像素数据超过工程文件所能容纳的大小</translation>
    </message>
    <message>
        <source>the layers&apos; pixels take %1 bytes, more than the %2 this load may decode</source>
        <translation>图层的像素数据共 %1 字节，超过本次载入可解码的 %2 字节</translation>
    </message>
    <message>
        <source>the layers&apos; images take %1 bytes decoded, more than the %2 this load may hold</source>
        <translation>图层的图像解码后共 %1 字节，超过本次载入可容纳的 %2 字节</translation>
    </message>
    <message>
        <source>cannot read the pixel data: %1</source>
        <translation>无法读取像素数据: %1</translation>
    </message>
    <message>
        <source>layer %1: the pixel data is damaged (checksum mismatch)</source>
        <translation>第 %1 个图层: 像素数据已损坏（校验和不符）</translation>
    </message>
    <message>
        <source>writing stopped short (the disk may be full)</source>
        <translation>写入中途停止（磁盘可能已满）</translation>
    </message>
    <message>
        <source>writing failed (error %1): %2</source>
        <translation>写入失败（错误 %1）: %2</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>未指定文件名</translation>
    </message>
    <message>
        <source>layer %1 has no record</source>
        <translation>第 %1 个图层没有记录</translation>
    </message>
    <message>
        <source>the layer texts are too long for a project file</source>
        <translation>图层文字过长，工程文件无法容纳</translation>
    </message>
    <message>
        <source>cannot write the file: %1</source>
        <translation>无法写入文件: %1</translation>
    </message>
    <message>
        <source>saving failed: %1</source>
        <translation>保存失败: %1</translation>
    </message>
    <message>
        <source>layer %1 of %2 was left out: %3</source>
        <translation>共 %2 个图层中的第 %1 个未导入: %3</translation>
    </message>
    <message>
        <source>layers %1 to %2 of %3 were left out: %4</source>
        <translation>共 %3 个图层中的第 %1 到第 %2 个未导入: %4</translation>
    </message>
</context>
<context>
    <name>CropOptions</name>
    <message>
        <source>比例:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自由</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩放:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>适应</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportTextImage</name>
    <message>
        <source>字体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation>格式(&amp;F)</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>斜体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下划线</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送到硬件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>居中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本编辑</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入的信息为空不能发送文本!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字已修改,是否不发送直接关闭?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>原始状态</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>历史记录</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LayerDesk</name>
    <message>
        <source>属性界面</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扣色启用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扣色范围调整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>填充色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>容差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已扣除 %1 像素 (%2%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 已经复位成功。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 已存在,是否替换?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>否</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出失败:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在导入...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OSD数据为空或者OSD数据有误,此次导入无效!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图层数 %1 超过上限 %2, 此次导入无效!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OSD</source>
        <translation>OSD</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>图片 (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取图片文件:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>限制OSD数量为50,不能再添加.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否要删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是否要删除全部 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前内容自上次导出或导入后已修改,是否不导出直接关闭?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前内容自上次导出或导入后已修改,导入将替换全部图层,是否不导出直接导入?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>以下文件不是可以打开的图片或项目文件:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>项目文件不存在,已从最近的项目中移除:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已导出到 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合成视图…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OSDImageCutDLL</name>
    <message>
        <source>起始位置X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起始位置Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度至少%1像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度至少%1像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择OSD显示区域</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽度不能小于%1像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高度不能小于%1像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>红框中的数值无效,改正后再确定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OSDItem</name>
    <message>
        <source>截取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OSD截取开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotoShotDialog</name>
    <message>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
</context>
<context>
    <name>PictureReader</name>
    <message>
        <source>无法打开文件: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是 PNG、BMP 或 JPEG 图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取图片的尺寸: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片为 %1 × %2 像素, 超过图层的上限 %3 × %3 像素</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法解码图片: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片文件不完整</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片的尺寸与文件头不符</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProjectImport</name>
    <message>
        <source>文件中没有图层</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法导入文件:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>部分图层未导入:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有导入任何图层, 当前的图层保持不变。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecentProjectsButton</name>
    <message>
        <source>最近的项目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(无最近的项目)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StepName</name>
    <message>
        <source>载入图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扣色范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扣色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>容差</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>填充色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>截取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>截取开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭标签</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扣色启用</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabListButton</name>
    <message>
        <source>全部标签</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableWidgetEx</name>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除全部</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolButtonEx</name>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoHistory</name>
    <message>
        <source>历史记录…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撤销 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撤销</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重做 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重做</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
