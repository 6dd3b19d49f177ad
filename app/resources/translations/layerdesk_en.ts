<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CanvasMoveToggle</name>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>拖动移动图层（或按住空格拖动）</source>
        <translation>Drag to move the layer (or drag with Space held)</translation>
    </message>
</context>
<context>
    <name>CanvasZoomButton</name>
    <message>
        <source>缩放（Ctrl+滚轮）</source>
        <translation>Zoom (Ctrl+wheel)</translation>
    </message>
    <message>
        <source>适应窗口</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
</context>
<context>
    <name>CompositionWindow</name>
    <message>
        <source>合成视图</source>
        <translation>Composition</translation>
    </message>
    <message>
        <source>输出尺寸</source>
        <translation>Output size</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>背景颜色…</source>
        <translation>Background colour…</translation>
    </message>
    <message>
        <source>背景图片…</source>
        <translation>Background picture…</translation>
    </message>
    <message>
        <source>适合</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>导出预览…</source>
        <translation>Export preview…</translation>
    </message>
    <message>
        <source>无法读取图片: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>图片过大 (%1 x %2): %3</source>
        <translation>The picture is too large (%1 x %2): %3</translation>
    </message>
    <message>
        <source>背景颜色</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>背景图片</source>
        <translation>Background picture</translation>
    </message>
    <message>
        <source>图片 (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>Pictures (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>错误提示</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>导出预览</source>
        <translation>Export preview</translation>
    </message>
    <message>
        <source>无法生成预览 (%1)</source>
        <translation>Cannot make the preview (%1)</translation>
    </message>
    <message>
        <source>无法保存预览: %1</source>
        <translation>Cannot save the preview: %1</translation>
    </message>
    <message>
        <source>导出预览 (Ctrl+E)</source>
        <translation>Export preview (Ctrl+E)</translation>
    </message>
</context>
<context>
    <name>Control</name>
    <message>
        <source>the data model holds %1 records but %2 sources</source>
        <translation>the data model holds %1 records but %2 sources</translation>
    </message>
    <message>
        <source>a colour is cut short</source>
        <translation>a colour is cut short</translation>
    </message>
    <message>
        <source>a colour has a nonzero reserved byte</source>
        <translation>a colour has a nonzero reserved byte</translation>
    </message>
    <message>
        <source>an unset colour has components</source>
        <translation>an unset colour has components</translation>
    </message>
    <message>
        <source>a colour has the unknown model %1</source>
        <translation>a colour has the unknown model %1</translation>
    </message>
    <message>
        <source>the font is cut short</source>
        <translation>the font is cut short</translation>
    </message>
    <message>
        <source>the font has values out of range</source>
        <translation>the font has values out of range</translation>
    </message>
    <message>
        <source>size %1 x %2 with completion width %3 is outside 0 to %4</source>
        <translation>size %1 x %2 with completion width %3 is outside 0 to %4</translation>
    </message>
    <message>
        <source>completion width %1 is smaller than the width %2</source>
        <translation>completion width %1 is smaller than the width %2</translation>
    </message>
    <message>
        <source>file length %1 disagrees with the %2 bytes of pixels</source>
        <translation>file length %1 disagrees with the %2 bytes of pixels</translation>
    </message>
    <message>
        <source>location %1, %2 is outside -%3 to %3</source>
        <translation>location %1, %2 is outside -%3 to %3</translation>
    </message>
    <message>
        <source>crop corners %1, %2, %3, %4 are outside -%5 to %5</source>
        <translation>crop corners %1, %2, %3, %4 are outside -%5 to %5</translation>
    </message>
    <message>
        <source>colour %1, %2, %3 is outside 0 to %4</source>
        <translation>colour %1, %2, %3 is outside 0 to %4</translation>
    </message>
    <message>
        <source>the entry is cut short</source>
        <translation>the entry is cut short</translation>
    </message>
    <message>
        <source>unknown layer kind %1</source>
        <translation>unknown layer kind %1</translation>
    </message>
    <message>
        <source>unknown flags are set</source>
        <translation>unknown flags are set</translation>
    </message>
    <message>
        <source>pixel lengths disagree</source>
        <translation>pixel lengths disagree</translation>
    </message>
    <message>
        <source>the text is cut short</source>
        <translation>the text is cut short</translation>
    </message>
    <message>
        <source>the text alignment is cut short</source>
        <translation>the text alignment is cut short</translation>
    </message>
    <message>
        <source>unknown text alignment %1</source>
        <translation>unknown text alignment %1</translation>
    </message>
    <message>
        <source>no memory for compression</source>
        <translation>no memory for compression</translation>
    </message>
    <message>
        <source>compression failed: %1</source>
        <translation>compression failed: %1</translation>
    </message>
    <message>
        <source>the compressed frame does not hold %1 bytes</source>
        <translation>the compressed frame does not hold %1 bytes</translation>
    </message>
    <message>
        <source>the compressed frame does not fill its block</source>
        <translation>the compressed frame does not fill its block</translation>
    </message>
    <message>
        <source>no memory for decompression</source>
        <translation>no memory for decompression</translation>
    </message>
    <message>
        <source>decompression failed: %1</source>
        <translation>decompression failed: %1</translation>
    </message>
    <message>
        <source>short content</source>
        <translation>short content</translation>
    </message>
    <message>
        <source>the file holds %1 layers, more than the %2 this load may add</source>
        <translation>the file holds %1 layers, more than the %2 this load may add</translation>
    </message>
    <message>
        <source>with layer %1 the pixels would take %2 bytes, more than the %3 this load may decode</source>
        <translation>with layer %1 the pixels would take %2 bytes, more than the %3 this load may decode</translation>
    </message>
    <message>
        <source>with layer %1 the decoded images would take %2 bytes, more than the %3 this load may hold</source>
        <translation>with layer %1 the decoded images would take %2 bytes, more than the %3 this load may hold</translation>
    </message>
    <message>
        <source>cannot open the file: %1</source>
        <translation>cannot open the file: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>cannot read the file: %1</source>
        <translation>cannot read the file: %1</translation>
    </message>
    <message>
        <source>not a layer project file (wrong magic)</source>
        <translation>not a layer project file (wrong magic)</translation>
    </message>
    <message>
        <source>the file is truncated: %1 bytes, shorter than its header</source>
        <translation>the file is truncated: %1 bytes, shorter than its header</translation>
    </message>
    <message>
        <source>the file has format version %1, newer than this program reads (%2)</source>
        <translation>the file has format version %1, newer than this program reads (%2)</translation>
    </message>
    <message>
        <source>unknown format version %1</source>
        <translation>unknown format version %1</translation>
    </message>
    <message>
        <source>the header is damaged (checksum mismatch)</source>
        <translation>the header is damaged (checksum mismatch)</translation>
    </message>
    <message>
        <source>unknown kind of project file %1</source>
        <translation>unknown kind of project file %1</translation>
    </message>
    <message>
        <source>the header has unknown flags %1</source>
        <translation>the header has unknown flags %1</translation>
    </message>
    <message>
        <source>the layer table is too large (%1 bytes)</source>
        <translation>the layer table is too large (%1 bytes)</translation>
    </message>
    <message>
        <source>the file is truncated: %1 bytes, its header promises %2</source>
        <translation>the file is truncated: %1 bytes, its header promises %2</translation>
    </message>
    <message>
        <source>the file has %1 bytes after its end</source>
        <translation>the file has %1 bytes after its end</translation>
    </message>
    <message>
        <source>the header promises %1 layers, but the layer table has room for %2 at most</source>
        <translation>the header promises %1 layers, but the layer table has room for %2 at most</translation>
    </message>
    <message>
        <source>cannot read the layer table: %1</source>
        <translation>cannot read the layer table: %1</translation>
    </message>
    <message>
        <source>the layer table is damaged (checksum mismatch)</source>
        <translation>the layer table is damaged (checksum mismatch)</translation>
    </message>
    <message>
        <source>layer %1: %2</source>
        <translation>layer %1: %2</translation>
    </message>
    <message>
        <source>layer %1: the compressed pixel data is too long</source>
        <translation>layer %1: the compressed pixel data is too long</translation>
    </message>
    <message>
        <source>the layer table has %1 bytes after its last layer</source>
        <translation>the layer table has %1 bytes after its last layer</translation>
    </message>
    <message>
        <source>the layers&apos; pixel data lengths disagree with the header</source>
        <translation>the layers&apos; pixel data lengths disagree with the header</translation>
    </message>
    <message>
        <source>the layers hold more pixel data than a project file takes</source>
        <translation>the layers hold more pixel data than a project file takes</translation>
    </message>
    <message>
        <source>the layers&apos; pixels take %1 bytes, more than the %2 this load may decode</source>
        <translation>the layers&apos; pixels take %1 bytes, more than the %2 this load may decode</translation>
    </message>
    <message>
        <source>the layers&apos; images take %1 bytes decoded, more than the %2 this load may hold</source>
        <translation>the layers&apos; images take %1 bytes decoded, more than the %2 this load may hold</translation>
    </message>
    <message>
        <source>cannot read the pixel data: %1</source>
        <translation>cannot read the pixel data: %1</translation>
    </message>
    <message>
        <source>layer %1: the pixel data is damaged (checksum mismatch)</source>
        <translation>layer %1: the pixel data is damaged (checksum mismatch)</translation>
    </message>
    <message>
        <source>writing stopped short (the disk may be full)</source>
        <translation>writing stopped short (the disk may be full)</translation>
    </message>
    <message>
        <source>writing failed (error %1): %2</source>
        <translation>writing failed (error %1): %2</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <translation>no file name was given</translation>
    </message>
    <message>
        <source>layer %1 has no record</source>
        <translation>layer %1 has no record</translation>
    </message>
    <message>
        <source>the layer texts are too long for a project file</source>
        <translation>the layer texts are too long for a project file</translation>
    </message>
    <message>
        <source>cannot write the file: %1</source>
        <translation>cannot write the file: %1</translation>
    </message>
    <message>
        <source>saving failed: %1</source>
        <translation>saving failed: %1</translation>
    </message>
    <message>
        <source>layer %1 of %2 was left out: %3</source>
        <translation>layer %1 of %2 was left out: %3</translation>
    </message>
    <message>
        <source>layers %1 to %2 of %3 were left out: %4</source>
        <translation>layers %1 to %2 of %3 were left out: %4</translation>
    </message>
</context>
<context>
    <name>CropOptions</name>
    <message>
        <source>比例:</source>
        <translation>Ratio:</translation>
    </message>
    <message>
        <source>自由</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>缩放:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>适应</source>
        <translation>Fit</translation>
    </message>
</context>
<context>
    <name>ExportTextImage</name>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation>&amp;Format</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>发送到硬件</source>
        <translation>Send to device</translation>
    </message>
    <message>
        <source>文本设置</source>
        <translation>Text settings</translation>
    </message>
    <message>
        <source>文本编辑</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>输入的信息为空不能发送文本!</source>
        <translation>The text is empty and cannot be sent!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>文字已修改,是否不发送直接关闭?</source>
        <translation>The text has changed. Close without sending it?</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>原始状态</source>
        <translation>Original state</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>历史记录</source>
        <translation>History</translation>
    </message>
</context>
<context>
    <name>LayerDesk</name>
    <message>
        <source>属性界面</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>扣色启用</source>
        <translation>Keying</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>当前色</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>扣色范围调整</source>
        <translation>Key ranges</translation>
    </message>
    <message>
        <source>填充色</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source> 已经复位成功。</source>
        <translation> has been reset.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Export file</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>错误提示</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>导出失败:</source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>导入文件</source>
        <translation>Import files</translation>
    </message>
    <message>
        <source>正在导入...</source>
        <translation>Importing...</translation>
    </message>
    <message>
        <source>OSD数据为空或者OSD数据有误,此次导入无效!</source>
        <translation>The OSD data are empty or wrong; nothing was imported!</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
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
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>OSD</source>
        <translation>OSD</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>Images (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>无法读取图片文件:</source>
        <translation>Cannot read the picture file: </translation>
    </message>
    <message>
        <source>限制OSD数量为50,不能再添加.</source>
        <translation>There can be at most 50 OSD layers; no more can be added.</translation>
    </message>
    <message>
        <source>是否要删除</source>
        <translation>Do you want to delete </translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>当前内容自上次导出或导入后已修改,是否不导出直接关闭?</source>
        <translation>The composition has changed since it was last exported or imported. Close without exporting?</translation>
    </message>
    <message>
        <source> 已存在,是否替换?</source>
        <translation> already exists. Replace it?</translation>
    </message>
    <message>
        <source>是否要删除全部 ?</source>
        <translation>Do you want to delete all ?</translation>
    </message>
    <message>
        <source>容差</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>已扣除 %1 像素 (%2%)</source>
        <translation>%1 pixels keyed (%2%)</translation>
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
        <source>图层数 %1 超过上限 %2, 此次导入无效!</source>
        <translation>%1 layers exceed the limit of %2; this import is invalid!</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>当前内容自上次导出或导入后已修改,导入将替换全部图层,是否不导出直接导入?</source>
        <translation>The composition has changed since the last export or import. Importing replaces all layers. Import without exporting?</translation>
    </message>
    <message>
        <source>以下文件不是可以打开的图片或项目文件:</source>
        <translation>These files are neither pictures nor project files that can be opened:</translation>
    </message>
    <message>
        <source>项目文件不存在,已从最近的项目中移除:</source>
        <translation>The project file does not exist; it was removed from the recent projects:</translation>
    </message>
    <message>
        <source>已导出到 %1</source>
        <translation>Exported to %1</translation>
    </message>
    <message>
        <source>合成视图…</source>
        <translation>Composition…</translation>
    </message>
</context>
<context>
    <name>OSDImageCutDLL</name>
    <message>
        <source>起始位置X:</source>
        <translation>Start X:</translation>
    </message>
    <message>
        <source>起始位置Y:</source>
        <translation>Start Y:</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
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
        <source>选择OSD显示区域</source>
        <translation>Select the OSD display area</translation>
    </message>
    <message>
        <source>宽度至少%1像素</source>
        <translation>Width at least %1 pixels</translation>
    </message>
    <message>
        <source>高度至少%1像素</source>
        <translation>Height at least %1 pixels</translation>
    </message>
    <message>
        <source>宽度不能小于%1像素</source>
        <translation>Width: at least %1 pixels</translation>
    </message>
    <message>
        <source>高度不能小于%1像素</source>
        <translation>Height: at least %1 pixels</translation>
    </message>
    <message>
        <source>红框中的数值无效,改正后再确定</source>
        <translation>The values framed in red are not valid: correct them, then press OK</translation>
    </message>
</context>
<context>
    <name>OSDItem</name>
    <message>
        <source>截取</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>OSD截取开关</source>
        <translation>Show cropped OSD</translation>
    </message>
    <message>
        <source>载入</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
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
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>无法读取文件</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source>不是 PNG、BMP 或 JPEG 图片</source>
        <translation>Not a PNG, BMP or JPEG picture</translation>
    </message>
    <message>
        <source>无法读取图片的尺寸: %1</source>
        <translation>Cannot read the size of the picture: %1</translation>
    </message>
    <message>
        <source>图片为 %1 × %2 像素, 超过图层的上限 %3 × %3 像素</source>
        <translation>The picture has %1 × %2 pixels, more than the layer limit of %3 × %3 pixels</translation>
    </message>
    <message>
        <source>无法解码图片: %1</source>
        <translation>Cannot decode the picture: %1</translation>
    </message>
    <message>
        <source>图片文件不完整</source>
        <translation>The picture file is incomplete</translation>
    </message>
    <message>
        <source>图片的尺寸与文件头不符</source>
        <translation>The size of the picture does not match its header</translation>
    </message>
</context>
<context>
    <name>ProjectImport</name>
    <message>
        <source>文件中没有图层</source>
        <translation>The file holds no layers</translation>
    </message>
    <message>
        <source>无法导入文件:</source>
        <translation>Cannot import these files:</translation>
    </message>
    <message>
        <source>部分图层未导入:</source>
        <translation>Some layers were not imported:</translation>
    </message>
    <message>
        <source>没有导入任何图层, 当前的图层保持不变。</source>
        <translation>No layer was imported; the current layers stay as they were.</translation>
    </message>
</context>
<context>
    <name>RecentProjectsButton</name>
    <message>
        <source>最近的项目</source>
        <translation>Recent projects</translation>
    </message>
    <message>
        <source>(无最近的项目)</source>
        <translation>(no recent projects)</translation>
    </message>
</context>
<context>
    <name>StepName</name>
    <message>
        <source>载入图片</source>
        <translation>Load picture</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>扣色范围</source>
        <translation>Key range</translation>
    </message>
    <message>
        <source>扣色</source>
        <translation>Key colour pick</translation>
    </message>
    <message>
        <source>容差</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Key reset</translation>
    </message>
    <message>
        <source>填充色</source>
        <translation>Fill colour</translation>
    </message>
    <message>
        <source>截取</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>截取开关</source>
        <translation>Crop switch</translation>
    </message>
    <message>
        <source>移动</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>关闭标签</source>
        <translation>Close tab</translation>
    </message>
    <message>
        <source>删除全部</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>扣色启用</source>
        <translation>Keying</translation>
    </message>
</context>
<context>
    <name>TabListButton</name>
    <message>
        <source>全部标签</source>
        <translation>All tabs</translation>
    </message>
</context>
<context>
    <name>TableWidgetEx</name>
    <message>
        <source>添加</source>
        <translation>Add </translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除全部</source>
        <translation>Delete all</translation>
    </message>
</context>
<context>
    <name>ToolButtonEx</name>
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
    <name>UndoHistory</name>
    <message>
        <source>历史记录…</source>
        <translation>History…</translation>
    </message>
    <message>
        <source>撤销 %1</source>
        <translation>Undo %1</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做 %1</source>
        <translation>Redo %1</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
</context>
</TS>
