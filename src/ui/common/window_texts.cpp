// The language tables of the design-side windows.
#include <array>

#include "ui/common/language_tables.h"

namespace pixora::ui {

namespace {

// Main window rows, one per object name. Each text lists the simplified Chinese, English and
// traditional Chinese forms in that order. Names that show the same words, such as B_SYS,
// SpeedButton13 and SpeedButton14, still need a row each, because apply_texts matches one object
// name per row. A name missing from the window is simply skipped.
const std::array kMain = {
    text_row{"B_SYS", {"系统", "System", "系統"}},
    text_row{"SpeedButton13", {"系统", "System", "系統"}},
    text_row{"SpeedButton14", {"系统", "System", "系統"}},
    text_row{"B_HOME", {"居中", "Center", "居中"}},
    text_row{"B_COPY", {"复制", "Copy", "複製"}},
    text_row{"B_CUT", {"剪切", "Cut", "剪下"}},
    text_row{"B_PATE", {"粘贴", "Paste", "粘貼"}},
    text_row{"B_CX", {"撤销", "Revoca", "撤消"}},
    text_row{"B_CZ", {"恢复", "Recover", "恢復"}},
    text_row{"B_CAD", {"导入DXF", "DXF", "導入DXF"}},
    text_row{"B_ADD_CIR", {"添加", "ADD", "添加"}},
    text_row{"B_MK", {"模块", "Module", "模塊"}},
    text_row{"B_SELECT", {"选择", "Select", "選擇"}},
    text_row{"B_Aselect", {"全选", "All SEL", "全選"}},
    text_row{"B_ZL", {"镜像", "Mirror", "鏡像"}},
    text_row{"B_DEL", {"删除", "DEL", "刪除"}},
    text_row{"SpeedButton11", {"关于...", "About", "關於..."}},
    text_row{"Label_port", {"端口点数", "Port Number", "端口點數"}},
    text_row{"Button_tree_add", {"增加", "ADD", "增加"}},
    text_row{"Button_tree_del", {"删除", "DEL", "刪除"}},
    text_row{"RadioButton1", {"设计", "Sculpt", "設計"}},
    text_row{"RadioButton2", {"动画", "Design", "動畫"}},
    text_row{"RadioButton3", {"输出", "Output", "輸出"}},
    text_row{"MenuItem2", {"S型横向", "S (ROW)", "S型橫向"}},
    text_row{"MenuItem3", {"S型纵向", "S (COL)", "S型縱向"}},
    text_row{"MenuItem4", {"Z型横向", "Z (ROW)", "Z型橫向"}},
    text_row{"MenuItem5", {"Z型纵向", "Z (COL)", "Z型縱向"}},
    text_row{"btn1", {"居中", "Center", "居中"}},
    text_row{"btn2", {"复制", "Copy", "複製"}},
    text_row{"btn3", {"剪切", "Cut", "剪下"}},
    text_row{"btn4", {"粘贴", "Paste", "粘貼"}},
    text_row{"btn12", {"删除", "DEL", "刪除"}},
    text_row{"SpeedButton12", {"加倍", "Doubling", "加倍"}},
    text_row{"frames_undo_button", {"撤销", "Undo", "撤消"}},
    text_row{"btn11", {"区域", "Area", "區域"}},
    text_row{"btn8", {"截屏", "Screen", "截屏"}},
    text_row{"btn9", {"效果", "Effect", "效果"}},
    text_row{"btn7", {"视频", "Video", "視頻"}},
    text_row{"btn10", {"文字", "Word", "文字"}},
    text_row{"SpeedButton10", {"停止", "Stop", "停止"}},
    text_row{"SpeedButton8", {"播放", "Play", "播放"}},
    text_row{"SpeedButton5", {"导出DXF", "Out DXF", "導出DXF"}},
    text_row{"mi_new", {"新建", "NEW", "新建"}},
    text_row{"mi_open", {"打开", "Open", "打開"}},
    text_row{"mi_lang", {"语言", "Language", "語言"}},
    text_row{"mi_save", {"保存", "Save", "保存"}},
    text_row{"mi_close", {"关闭", "Close", "關閉"}},
    text_row{"SpeedButton9", {"OUT SD文件", "OUT FILE", "OUT SD文件"}},
};

// New-project dialog rows. The kCaption row becomes the window title through setWindowTitle
// instead of a child lookup. Button1 here and Button1 in kModule do not clash, since apply_texts
// only searches the children of the window it is given.
const std::array kNewProject = {
    text_row{kCaption, {"新建", "New", "新建"}},
    text_row{"Label_h", {"高", "height", "高"}},
    text_row{"Label_w", {"宽", "width", "寬"}},
    text_row{"GroupBox_canvas", {"画布", "canvas", "畫布"}},
    text_row{"GroupBox_model", {"控制器型号", "contrller TYPE", "控制器型號"}},
    text_row{"GroupBox_ic", {"IC 型号", "IC TYPE", "IC 型號"}},
    text_row{"Label_model", {"型号：", "TYPE：", "型號："}},
    text_row{"Label_points", {"端口最大点数：", "Port pixels：", "端口最大點數："}},
    text_row{"Label_lamp", {"灯具类型", "Color", "燈具類型"}},
    text_row{"Label_rate", {"速率：", "Rate：", "速率："}},
    text_row{"Label_path", {"项目路径：：", "Save Path：：", "項目路徑：："}},
    text_row{"Button2", {"浏览...", "Browse...", "瀏覽..."}},
    text_row{"Label_note", {"项目备注", "Remark", "項目備注"}},
    text_row{"Button1", {"确定", "OK", "確定"}},
    text_row{"Button3", {"取消", "Cancel", "取消"}},
};

// Module dialog rows; the trailing spaces are part of the texts and are shown as written.
const std::array kModule = {
    text_row{"chk1", {"独立端口", "one block on port", "獨立端口"}},
    text_row{"Label1", {"行 ", "row ", "行 "}},
    text_row{"Label2", {"列 ", "col ", "列 "}},
    text_row{"GroupBox1", {"端口设置 ", "start position ", "端口設置 "}},
    text_row{"grp1", {"布线方式 ", "", "布線方式 "}},
    text_row{"Button1", {"确定 ", "OK ", "確定 "}},
    text_row{"btn4", {"取消 ", "Cancel ", "取消 "}},
};

// Start window rows for its three buttons, matched by the object names Button_new, Button_open and
// Button_exit.
const std::array kStart = {
    text_row{"Button_new", {"新建", "NEW", "新建"}},
    text_row{"Button_open", {"打开", "Open", "打開"}},
    text_row{"Button_exit", {"退出", "Exit", "退出"}},
};

// About window rows. Memo_about and Button_close match the object names set in the about_window
// constructor. The memo's text goes in through setPlainText, so its \n breaks become line breaks.
// PIXORA_VERSION is joined to the neighbouring string literals at compile time, so it has to
// expand to a string literal.
const std::array kAbout = {
    text_row{kCaption, {"关于 Pixora", "About Pixora", "關於 Pixora"}},
    text_row{"Button_close", {"关闭", "Close", "關閉"}},
    text_row{"Memo_about",
             {"Pixora " PIXORA_VERSION "\n"
              "LED 像素灯具的布局与 SD 卡数据设计软件。\n\n"
              "在网格上布置灯珠并按 S 型或 Z 型走线接到控制器端口，"
              "或从 AutoCAD DXF 图纸导入布局；由视频、Flash 特效、文字、屏幕区域和颜色效果"
              "逐帧采样生成动画，在布局上预览，然后为每台 SD 卡控制器写出数据文件。\n\n"
              "文件：项目 (.cc)、DXF 导入与导出、SWF、常见视频与图片、.qk / .tol 节目文件。\n\n"
              "基于 Qt、SQLCipher 与 FFmpeg 构建。",
              "Pixora " PIXORA_VERSION "\n"
              "Layout and SD-card data designer for LED pixel installations.\n\n"
              "Lay lamps out on a grid and wire them to controller ports in S or Z runs, "
              "or import the layout from an AutoCAD DXF drawing; sample videos, Flash "
              "effects, text, a screen region and colour effects into frames, preview "
              "them on the layout, and write the data file of every SD-card controller.\n\n"
              "Files: projects (.cc), DXF import and export, SWF, common video and "
              "picture formats, .qk / .tol show files.\n\n"
              "Built with Qt, SQLCipher and FFmpeg.",
              "Pixora " PIXORA_VERSION "\n"
              "LED 像素燈具的佈局與 SD 卡數據設計軟體。\n\n"
              "在網格上佈置燈珠並按 S 型或 Z 型走線接到控制器端口，"
              "或從 AutoCAD DXF 圖紙導入佈局；由視頻、Flash 特效、文字、屏幕區域和顏色效果"
              "逐幀採樣生成動畫，在佈局上預覽，然後為每台 SD 卡控制器寫出數據文件。\n\n"
              "文件：項目 (.cc)、DXF 導入與導出、SWF、常見視頻與圖片、.qk / .tol 節目文件。\n\n"
              "基於 Qt、SQLCipher 與 FFmpeg 構建。"}},
};

}  // namespace

// The arrays live at namespace scope for the whole run, so the returned spans never dangle.
std::span<const text_row> main_window_texts() {
    return kMain;
}
std::span<const text_row> new_project_texts() {
    return kNewProject;
}
std::span<const text_row> module_dialog_texts() {
    return kModule;
}
std::span<const text_row> start_window_texts() {
    return kStart;
}
std::span<const text_row> about_window_texts() {
    return kAbout;
}

}  // namespace pixora::ui
