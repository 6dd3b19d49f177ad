#pragma once

// Every kind of step that the undo history records; each has its name (StepName).
enum class StepKind {
    NewPicture, // "图片": a picture placed in a tab
    NewText, // a text sent from the text editor
    KeyRange, // a slider's key range
    Pick, // a colour picked on the layer
    Tolerance, // "容差" changed after a pick
    KeyReset, // "复位"
    FillColour, // the fill colour chosen
    Crop, // a crop accepted
    CropSwitch, // "OSD截取开关"
    Position, // the layer moved
    DeleteLayer, // "删除"
    CloseTab, // a tab closed
    DeleteAll, // "删除全部"
    Clear, // "清除"
    KeyEnable, // "扣色启用"
};
