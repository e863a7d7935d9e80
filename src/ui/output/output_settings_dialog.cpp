// First: these headers name fields "slots", which Qt's headers turn into a
// keyword macro.
#include "output/output_for_workspace.h"

#include "ui/output/output_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/common/tool_prompts.h"
#include "ui/common/tool_texts.h"

namespace pixora::ui {

namespace {

const tr_text kTitle{"输出设置", "Output settings", "輸出設定"};
// The order must match the fields array in the constructor: label i names field i, and chosen()
// uses entry 2 as the name of the universes field.
const tr_text kLabels[] = {
    {"协议", "Protocol", "協定"},
    {"控制器地址", "Controller addresses", "控制器位址"},
    {"起始宇宙", "Start universes", "起始宇宙"},
    {"每宇宙通道数", "Channels per universe", "每宇宙通道數"},
    {"优先级", "Priority", "優先級"},
    {"帧间隔(毫秒)", "Step (ms)", "幀間隔(毫秒)"},
};
const tr_text kMulticast{"E1.31 组播", "E1.31 multicast", "E1.31 群播"};
const tr_text kOk{"确定", "OK", "確定"};
const tr_text kCancel{"取消", "Cancel", "取消"};
const tr_text kTargetsHint{"每个控制器一个地址, 用逗号分隔",
                           "one address per controller, comma separated",
                           "每個控制器一個位址, 用逗號分隔"};
const tr_text kUniversesHint{"每个控制器一个, 0 = 接上一个",
                             "one per controller, 0 = after the previous",
                             "每個控制器一個, 0 = 接上一個"};
const tr_text kReadOnly{"项目以只读方式打开, 设置未保存",
                        "The project is open read-only; the settings were not stored",
                        "專案以唯讀方式開啟, 設定未儲存"};

// Turns a list back into the single-line text that chosen() parses, so prepare can show stored
// targets and universes in their edit boxes.
QString joined(const std::vector<std::string>& items) {
    return QString::fromStdString(join_list(items));
}

}  // namespace

output_settings_dialog::output_settings_dialog(workspace& ws, QWidget* parent)
    : tool_window(parent, QString::fromUtf8(kTitle.cn)), ws_(ws) {
    protocol_box_ = new QComboBox(this);
    protocol_box_->addItem(QStringLiteral("E1.31 (sACN)"));
    protocol_box_->addItem(QStringLiteral("Art-Net"));
    multicast_box_ = new QCheckBox(this);
    targets_edit_ = new QLineEdit(this);
    universes_edit_ = new QLineEdit(this);
    universe_size_box_ = new QSpinBox(this);
    universe_size_box_->setRange(1, kMaxUniverseChannels);
    priority_box_ = new QSpinBox(this);
    priority_box_->setRange(0, 200);
    step_box_ = new QSpinBox(this);
    step_box_->setRange(1, 255);
    QWidget* fields[] = {protocol_box_,      targets_edit_, universes_edit_,
                         universe_size_box_, priority_box_, step_box_};
    auto* form = new QFormLayout;
    // Each field gets its own label row. The multicast box goes in an unlabelled row straight
    // after the protocol row, which is field 0.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        labels_.push_back(new QLabel(QString::fromUtf8(kLabels[i].cn), this));
        form->addRow(labels_.back(), fields[i]);
        if (i == 0) {
            form->addRow(nullptr, multicast_box_);
        }
    }
    ok_button_ = new QPushButton(this);
    cancel_button_ = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_button_);
    buttons->addWidget(cancel_button_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
    connect(ok_button_, &QPushButton::clicked, this, [this] { on_ok_clicked(); });
    connect(cancel_button_, &QPushButton::clicked, this, &QDialog::close);
    // Multicast belongs to E1.31 only, at index 0. prepare also sets this directly, because this
    // signal does not fire when the index is already the stored one.
    connect(protocol_box_, &QComboBox::currentIndexChanged, this,
            [this](int index) { multicast_box_->setEnabled(index == 0); });
    apply_language(language::cn);
}

void output_settings_dialog::apply_language(language l) {
    setWindowTitle(in_language(kTitle, l));
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setText(in_language(kLabels[i], l));
    }
    multicast_box_->setText(in_language(kMulticast, l));
    targets_edit_->setPlaceholderText(in_language(kTargetsHint, l));
    universes_edit_->setPlaceholderText(in_language(kUniversesHint, l));
    ok_button_->setText(in_language(kOk, l));
    cancel_button_->setText(in_language(kCancel, l));
}

// Runs before each showing, so the controls always start from the project's stored settings. If
// the read fails, guarded reports it and s keeps its default values.
void output_settings_dialog::prepare() {
    output_settings s;
    guarded(this, [&] { s = output_settings_for(ws_); });
    // Art-Net is item 1 and any other protocol is item 0, the same mapping chosen() reads back.
    protocol_box_->setCurrentIndex(s.protocol == live_protocol::artnet ? 1 : 0);
    multicast_box_->setChecked(s.multicast);
    multicast_box_->setEnabled(s.protocol == live_protocol::e131);
    targets_edit_->setText(joined(s.targets));
    std::vector<std::string> universes;
    // Each start universe becomes its decimal text. For example, {1, 0} is shown as the two
    // entries "1" and "0", and 0 means "after the previous controller", as the placeholder says.
    for (const int u : s.start_universes) {
        universes.push_back(std::to_string(u));
    }
    universes_edit_->setText(joined(universes));
    universe_size_box_->setValue(s.universe_channels);
    priority_box_->setValue(s.priority);
    step_box_->setValue(s.step_ms);
}

output_settings output_settings_dialog::chosen() const {
    output_settings s;
    s.protocol = protocol_box_->currentIndex() == 1 ? live_protocol::artnet : live_protocol::e131;
    s.multicast = multicast_box_->isChecked();
    // Spaces are stripped before splitting, so "a, b" gives the bare addresses "a" and "b".
    for (auto& t : split_list(targets_edit_->text().remove(QLatin1Char(' ')).toStdString())) {
        s.targets.push_back(t);
    }
    // Values are capped at kMaxUniverse. The field's label in the current UI language is passed
    // along so a parse error can name the field.
    s.start_universes =
        parse_number_list(universes_edit_->text().remove(QLatin1Char(' ')).toStdString(),
                          kMaxUniverse, in_language(kLabels[2], ws_.ui_language()).toStdString());
    s.universe_channels = universe_size_box_->value();
    s.priority = priority_box_->value();
    s.step_ms = step_box_->value();
    return s;
}

// The steps run in order: parse, check the values, then build the channel map, which refuses
// overlapping universes. Only after all of these does the read-only test run, so bad settings are
// reported even on a read-only project. Storing comes last.
bool output_settings_dialog::on_ok_clicked() {
    bool stored = false;
    const bool ok = guarded(this, [&] {
        const output_settings s = chosen();
        check_output_settings(s);
        channel_map_for(ws_, s);  // overlapping universes are refused before storing
        if (!ws_.has_project() || ws_.read_only()) {
            tell(this, in_language(kReadOnly, ws_.ui_language()));
            return;
        }
        store_output_settings(ws_.project_db(), s);
        stored = true;
    });
    // The dialog stays open after a refusal or a read-only notice, so the user can correct the
    // entries or cancel.
    if (ok && stored) {
        close();
    }
    return ok && stored;
}

}  // namespace pixora::ui
