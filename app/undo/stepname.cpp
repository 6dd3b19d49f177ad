/*
 * Maps each kind of step to its translated name. The lookup runs on every call, so the result
 * follows the translators installed at that moment.
 */
#include "undo/stepname.h"

QString StepName::of(StepKind kind)
{
    switch (kind) {
    case StepKind::NewPicture:
        return tr("载入图片");
    case StepKind::NewText:
        return tr("文字");
    case StepKind::KeyRange:
        return tr("扣色范围");
    case StepKind::Pick:
        return tr("扣色");
    case StepKind::Tolerance:
        return tr("容差");
    case StepKind::KeyReset:
        return tr("复位");
    case StepKind::FillColour:
        return tr("填充色");
    case StepKind::Crop:
        return tr("截取");
    case StepKind::CropSwitch:
        return tr("截取开关");
    case StepKind::Position:
        return tr("移动");
    case StepKind::DeleteLayer:
        return tr("删除");
    case StepKind::CloseTab:
        return tr("关闭标签");
    case StepKind::DeleteAll:
        return tr("删除全部");
    case StepKind::Clear:
        return tr("清除");
    case StepKind::KeyEnable:
        return tr("扣色启用");
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new kind lacks a name.
    return QString();
}
