#include "cad/dxf_messages.h"

namespace pixora::dxf_text {

const tr_text kDiameterTitle1{"warning", "warning", "warning"};
const tr_text kDiameterText1{
    "the diameter of the circle in .dxf file is < 1.0,please change it as >=1.0 ",
    "the diameter of the circle in .dxf file is < 1.0,please change it as >=1.0 ",
    "the diameter of the circle in .dxf file is < 1.0,please change it as >=1.0 "};
const tr_text kDiameterTitle2{"提示", "warn", ""};
const tr_text kDiameterText2{
    ".dxf文件中圆的直径小于1.0,请在AutoCAD中将其修改为等于或大于1.0！",
    "the diameter of the circle in .dxf file is < 1.0,please change it as >=1.0", ""};
// Only the prefix is translated: add_truncation in the plan appends the maximum, a comma, the
// dropped count and this fixed suffix, so every language ends with the same suffix.
const tr_text kTruncatePrefix{"当前端口最大", "Port max piexls", "當前端口最大"};
const char* const kTruncateSuffix = "截去";

// The line number comes first and the message second, the order at_line fills them in.
const tr_text kAtLine{"第 {} 行：{}", "line {}: {}", "第 {} 行：{}"};
const tr_text kCannotOpen{"无法打开DXF文件 {}", "Cannot open the DXF file {}",
                          "無法打開DXF文件 {}"};
const tr_text kReadFailed{"读取DXF文件 {} 时出错", "Reading the DXF file {} failed",
                          "讀取DXF文件 {} 時出錯"};
const tr_text kBinary{"{} 是二进制DXF文件，请在CAD软件中另存为ASCII格式的DXF",
                      "{} is a binary DXF file; save the drawing as ASCII DXF",
                      "{} 是二進制DXF文件，請在CAD軟件中另存為ASCII格式的DXF"};
const tr_text kLineTooLong{"该行超过 {} 个字符，不是有效的DXF文件",
                           "the line is longer than {} characters; this is not a valid DXF file",
                           "該行超過 {} 個字符，不是有效的DXF文件"};
const tr_text kBadGroupCode{"应为组码（整数），实际为“{}”",
                            "a group code (a whole number) was expected, found \"{}\"",
                            "應為組碼（整數），實際為「{}」"};
const tr_text kMissingValue{"文件在组码 {} 之后结束", "the file ends after group code {}",
                            "文件在組碼 {} 之後結束"};
const tr_text kBadNumber{"“{}”不是有效的数值", "\"{}\" is not a valid number",
                         "「{}」不是有效的數值"};
// The second value is the limit as text; dxf_number passes "1e12", the value of kMaxDxfValue.
const tr_text kOutOfRange{"数值 {} 超出范围（绝对值不能大于 {}）",
                          "the value {} is out of range (its size may be at most {})",
                          "數值 {} 超出範圍（絕對值不能大於 {}）"};
const tr_text kMissingCode{"{} 缺少组码 {}", "the {} lacks group code {}", "{} 缺少組碼 {}"};
const tr_text kTooMany{"图中的{}超过 {} 个", "the drawing holds more {} than {}",
                       "圖中的{}超過 {} 個"};
const tr_text kCircles{"圆", "circles", "圓"};
const tr_text kLines{"直线", "lines", "直線"};
const tr_text kTexts{"文字", "texts", "文字"};
const tr_text kTooMuchText{"图中的文字总量超过 {} 字节", "the texts of the drawing exceed {} bytes",
                           "圖中的文字總量超過 {} 字節"};
const tr_text kBadLabel{
    "文字“{}”含有 c 或 p，但不是 p3、c1p2 这样的端口标注",
    "the text \"{}\" contains c or p but is not a port label such as p3 or c1p2",
    "文字「{}」含有 c 或 p，但不是 p3、c1p2 這樣的端口標註"};
const tr_text kBadController{"标注“{}”的控制器编号应在 1 到 {} 之间",
                             "the label \"{}\" names a controller outside 1 to {}",
                             "標註「{}」的控制器編號應在 1 到 {} 之間"};
// Filled with the span limit per axis first and the total cell limit second.
const tr_text kGridTooLarge{
    "图中的圆横向或纵向跨越超过 {} 个绘图单位（每个单位一格），或总格数超过 {}，请缩小图纸",
    "the circles span more than {} drawing units across or down (one unit per grid cell), or more "
    "than {} cells in all; scale the drawing down",
    "圖中的圓橫向或縱向跨越超過 {} 個繪圖單位（每個單位一格），或總格數超過 {}，請縮小圖紙"};
const tr_text kTooDense{"图中的直线过于密集，无法追踪端口链路",
                        "the lines of the drawing are too dense to trace the port chains",
                        "圖中的直線過於密集，無法追蹤端口鏈路"};
const tr_text kBadParams{"当前项目的端口设置无效，请先新建或打开项目",
                         "the port settings of the project are invalid; create or open a project "
                         "first",
                         "當前項目的端口設置無效，請先新建或打開項目"};
const tr_text kWriteFailed{"无法写入DXF文件 {}：{}", "Cannot write the DXF file {}: {}",
                           "無法寫入DXF文件 {}：{}"};
// Has no "{}", so it is shown as it stands.
const tr_text kNoLamps{
    "图中没有可导入的灯：没有一条从端口标注（如 p1）出发的连线经过圆。布局保持原样。",
    "The drawing gives no lamp: no chain of lines from a port label such as p1 passes through a "
    "circle. The layout is left as it was.",
    "圖中沒有可導入的燈：沒有一條從端口標註（如 p1）出發的連線經過圓。佈局保持原樣。"};

const tr_text kBlocksNested{"图块 {} 嵌套超过 {} 层（图块包含它自己？）",
                            "the block {} nests more than {} deep (does it hold itself?)",
                            "圖塊 {} 嵌套超過 {} 層（圖塊包含它自己？）"};

// Texts of 60 bytes or fewer come back unchanged. Longer ones are cut at byte 60, stepping back
// while s[n] is a UTF-8 continuation byte (10xxxxxx). For example, with a 3-byte character at
// bytes 58 to 60, n falls from 60 to 58, so 58 bytes and "..." are kept. s[60] exists because the
// size is above 60.
std::string excerpt(const std::string& s) {
    if (s.size() <= 60) {
        return s;
    }
    std::size_t n = 60;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
        --n;
    }
    return s.substr(0, n) + "...";
}

// std::to_string turns the number into the first value of kAtLine.
std::string at_line(language l, std::size_t line, const std::string& what) {
    return fill(kAtLine, l, {std::to_string(line), what});
}

// The text takes the old grid's size first and then the name under which the frames were kept.
const tr_text kFramesSetAsideTitle{"提示", "Note", "提示"};
const tr_text kFramesSetAside{
    "动画帧是为 {} 的网格制作的，不适用于新网格；已保存为 dat 文件夹中的 {}，动画从空白开始。",
    "The animation frames were made for the {} grid and do not fit the new one; they are kept as "
    "{} "
    "in the dat folder and the animation starts empty.",
    "動畫幀是為 {} 的網格製作的，不適用於新網格；已保存為 dat 文件夾中的 {}，動畫從空白開始。"};

}  // namespace pixora::dxf_text
