/*
 * Builds the modal new-project dialog: canvas height and width, controller model, port point
 * limit, data rate, lamp type, a driver IC tree, project path and note. After laying out its
 * groups, the constructor calls load_choices, which reads the last path, the IC tree and the model
 * list from the workspace settings through catalog. If that read throws, the built-in design lists
 * stay and catalog_read_ stays false. A model change narrows the port point range to the model
 * rule. A tree selection sets chosen_ic_ only when the catalog resolves it. OK collects the
 * controls with request() and runs confirm_new_project, asking before replacing an existing
 * folder. It then emits project_created and accepts.
 */
#include "ui/design/new_project_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "editing/workspace.h"
#include "project/catalog.h"
#include "project/model_rules.h"
#include "project/project_paths.h"
#include "ui/common/guard.h"
#include "ui/common/language_tables.h"
#include "ui/common/prompts.h"

namespace pixora::ui {

namespace {

// These messages hold three language variants, chosen by the workspace UI language when they are
// shown.
const tr_text kNoPath{"请选择项目路径", "Choose the project path", "請選擇項目路徑"};
// Starts with a newline because it is appended to the message returned by confirm_new_project.
const tr_text kReplace{"\n其中的全部内容将被删除。要替换它吗？",
                       "\nEverything in it will be deleted. Replace it?",
                       "\n其中的全部內容將被刪除。要替換它嗎？"};

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QSpinBox* grid_box(QWidget* parent, const char* name) {
    auto* b = new QSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Both canvas boxes start at 32, and load_choices tests these starting values when it picks
    // the first model.
    b->setRange(1, 100000);
    b->setValue(32);
    return b;
}

// One top-level tree node and its IC names; an empty types list gives a node with no children.
struct design_company {
    const char* label;
    std::vector<const char*> types;
};

// What the tree shows until the catalog has been read.
const std::array<design_company, 7> kDesignTree = {{
    {"DMX512", {"标准512通道", "扩展1536通道"}},
    {"WS(华彩威）", {"WS2811/2812", "WS2801", "WS2821"}},
    {"UCS（联芯科）", {}},
    {"SM（明微）", {}},
    {"TM（天微）", {}},
    {"LDP（彩拓）", {}},
    {"擎茂威", {"D705", "D9813", "D9816", "D9823", "D9883"}},
}};

}  // namespace

new_project_window::new_project_window(workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("新建项目"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(make_canvas_group());
    left->addWidget(make_model_group());
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(make_ic_group(), 0, 1);
    grid->addWidget(make_path_row(), 1, 0, 1, 2);

    memo2_ = new QPlainTextEdit(this);
    memo2_->setObjectName(QStringLiteral("Memo2"));
    memo2_->setReadOnly(true);
    memo2_->setMaximumHeight(40);
    memo2_->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #1a9a2a; }"));
    grid->addWidget(memo2_, 2, 0, 1, 2);
    grid->addWidget(label(this, "Label_note", "项目备注"), 3, 0, 1, 2);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("Memo1"));
    note_->setMaximumHeight(70);
    grid->addWidget(note_, 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setObjectName(QStringLiteral("Button1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName(QStringLiteral("Button3"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(ok_, &QPushButton::clicked, this, &new_project_window::on_ok_clicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Called last because it writes to path_, ic_tree_ and model_ and reads the spin boxes, which
    // must already exist.
    load_choices();
}

QWidget* new_project_window::make_canvas_group() {
    auto* g = new QGroupBox(QStringLiteral("画布"), this);
    g->setObjectName(QStringLiteral("GroupBox_canvas"));
    auto* row = new QHBoxLayout(g);
    height_ = grid_box(g, "NumberBox1");
    width_ = grid_box(g, "NumberBox2");
    row->addWidget(label(g, "Label_h", "高"));
    row->addWidget(height_, 1);
    row->addWidget(label(g, "Label_w", "宽"));
    row->addWidget(width_, 1);
    return g;
}

QWidget* new_project_window::make_model_group() {
    auto* g = new QGroupBox(QStringLiteral("控制器型号"), this);
    g->setObjectName(QStringLiteral("GroupBox_model"));
    auto* form = new QFormLayout(g);
    model_ = new QComboBox(g);
    model_->setObjectName(QStringLiteral("PopupBox1"));
    for (const char* m : {"QK-LINK-1", "QK-SD-1", "QK-SD-2", "QK-SD-4", "QK-SD-8", "QK-SD-8N"}) {
        model_->addItem(QString::fromLatin1(m));
    }
    // The built-in second entry stays selected only when the catalog supplies no models.
    model_->setCurrentIndex(1);
    port_points_ = new QSpinBox(g);
    port_points_->setObjectName(QStringLiteral("NumberBox3"));
    // A starting range only; on_model_changed narrows the top to the rule of the selected model.
    port_points_->setRange(1, 2048);
    port_points_->setValue(512);
    rate_ = new QSlider(Qt::Horizontal, g);
    rate_->setObjectName(QStringLiteral("TrackBar1"));
    // Slider positions 0 to 3 become text through rate_label. The label's "800K" is fixed text
    // until the first valueChanged.
    rate_->setRange(0, 3);
    rate_->setPageStep(1);
    rate_->setValue(2);
    rate_label_ = label(g, "Label6", "800K");
    auto* rate_row = new QHBoxLayout;
    rate_row->addWidget(rate_, 1);
    rate_row->addWidget(rate_label_);
    lamp_ = new QComboBox(g);
    lamp_->setObjectName(QStringLiteral("PopupBox2"));
    lamp_->addItems({QStringLiteral("RGB"), QStringLiteral("RGBW"), QStringLiteral("W")});
    lamp_->setToolTip(QStringLiteral("此选项影响端口像素点数量"));
    form->addRow(label(g, "Label_model", "型号："), model_);
    form->addRow(label(g, "Label_points", "端口最大点数："), port_points_);
    form->addRow(label(g, "Label_rate", "速率："), rate_row);
    form->addRow(label(g, "Label_lamp", "灯具类型"), lamp_);
    // The lambda drops the index that currentIndexChanged passes, because on_model_changed reads
    // the combo box itself.
    connect(model_, &QComboBox::currentIndexChanged, this, [this] { on_model_changed(); });
    // activated fires only on a user choice, so the lamp message never appears for changes made
    // from code.
    connect(lamp_, &QComboBox::activated, this, &new_project_window::on_lamp_type_changed);
    connect(rate_, &QSlider::valueChanged, this, &new_project_window::on_rate_changed);
    return g;
}

QWidget* new_project_window::make_ic_group() {
    auto* g = new QGroupBox(QStringLiteral("IC型号"), this);
    g->setObjectName(QStringLiteral("GroupBox_ic"));
    auto* col = new QVBoxLayout(g);
    ic_tree_ = new QTreeWidget(g);
    ic_tree_->setObjectName(QStringLiteral("TreeView1"));
    ic_tree_->setHeaderHidden(true);
    ic_tree_->setMinimumSize(220, 220);
    col->addWidget(ic_tree_);
    // Filled before the currentItemChanged connection, so preselecting WS2811/2812 does not call
    // on_ic_chosen and chosen_ic_ stays empty.
    fill_design_ic_tree();
    connect(ic_tree_, &QTreeWidget::currentItemChanged, this, [this] { on_ic_chosen(); });
    return g;
}

QWidget* new_project_window::make_path_row() {
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    path_ = new QLineEdit(w);
    path_->setObjectName(QStringLiteral("Edit1"));
    browse_ = new QPushButton(QStringLiteral("浏览..."), w);
    browse_->setObjectName(QStringLiteral("Button2"));
    row->addWidget(label(w, "Label_path", "项目路径："));
    row->addWidget(path_, 1);
    row->addWidget(browse_);
    connect(browse_, &QPushButton::clicked, this, &new_project_window::on_browse_clicked);
    return w;
}

// The tree starts from the built-in table. Only the item whose text is exactly "WS2811/2812" is
// made current.
void new_project_window::fill_design_ic_tree() {
    for (const auto& company : kDesignTree) {
        auto* top = new QTreeWidgetItem(ic_tree_, {QString::fromUtf8(company.label)});
        for (const char* t : company.types) {
            auto* child = new QTreeWidgetItem(top, {QString::fromUtf8(t)});
            if (QString::fromUtf8(t) == QStringLiteral("WS2811/2812")) {
                ic_tree_->setCurrentItem(child);
            }
        }
    }
}

// Rebuilds the tree from the catalog in the UI language. The catalog calls can throw, so callers
// wrap this method. The blocker stops clear() and the new items from triggering on_ic_chosen,
// which would open the catalog again for every change.
void new_project_window::fill_ic_tree() {
    catalog cat(ws_.settings());
    const auto tree = cat.ic_tree(ws_.ui_language());
    const QSignalBlocker block(ic_tree_);
    ic_tree_->clear();
    for (const auto& company : tree) {
        auto* top = new QTreeWidgetItem(ic_tree_, {qs(company.label)});
        for (const auto& t : company.types) {
            new QTreeWidgetItem(top, {qs(t)});
        }
        top->setExpanded(true);
    }
    // showEvent compares this value with the current language and rebuilds only after a language
    // switch.
    tree_lang_ = ws_.ui_language();
    // An IC named in the other language no longer matches the tree.
    chosen_ic_.clear();
}

void new_project_window::load_choices() {
    try {
        const QString last = qs(ws_.settings().get_filed("config", "p_save_path"));
        path_->setText(last);
        fill_ic_tree();
        catalog cat(ws_.settings());
        const auto models = cat.models();
        // With an empty list, the six built-in model names stay in place.
        if (!models.empty()) {
            // Blocks signals so clear, addItem and setCurrentIndex do not run on_model_changed
            // repeatedly; it runs once at the end instead.
            const QSignalBlocker block(model_);
            model_->clear();
            for (const auto& m : models) {
                model_->addItem(qs(m));
            }
            // The first model that can take the proposed grid, so that the
            // dialog's own proposal can be confirmed as it stands.
            int first = 0;
            // The loop walks from the last entry to the first, so the lowest passing index wins.
            // If indices 1 and 3 accept 32 by 32 at 512 points, first ends at 1. If none accept
            // the grid, index 0 is used.
            for (int i = model_->count() - 1; i >= 0; --i) {
                if (model_takes_grid(model_->itemText(i).toStdString(), height_->value(),
                                     width_->value(), port_points_->value())) {
                    first = i;
                }
            }
            model_->setCurrentIndex(first);
        }
        // Set only when every read above succeeded. showEvent refills the tree from the catalog
        // only when this is true.
        catalog_read_ = true;
    } catch (const std::exception&) {
        // The design lists stay; the confirm reports the unreadable catalog.
    }
    // Runs in both outcomes, so the port point range always fits the model shown.
    on_model_changed();
}

void new_project_window::apply_language() {
    apply_texts(this, new_project_texts(), ws_.ui_language());
}

void new_project_window::showEvent(QShowEvent* e) {
    apply_language();
    if (catalog_read_ && tree_lang_ != ws_.ui_language()) {
        guarded(this, [&] { fill_ic_tree(); });
    }
    QDialog::showEvent(e);
}

void new_project_window::on_model_changed() {
    // A model without a rule keeps the previous range. setRange clamps the current value into the
    // new range.
    if (const model_rule* rule = find_model_rule(model_->currentText().toStdString())) {
        port_points_->setRange(1, rule->port_points_max);
    }
}

void new_project_window::on_lamp_type_changed(int index) {
    const std::string message =
        lamp_type_message(index, port_points_->maximum(), ws_.ui_language());
    if (!message.empty()) {
        current_prompts().inform(this, windowTitle(), qs(message));
    }
}

void new_project_window::on_rate_changed(int position) {
    rate_label_->setText(QString::fromLatin1(pixora::rate_label(position)));
    rate_position_ = position;
}

void new_project_window::on_ic_chosen() {
    QTreeWidgetItem* item = ic_tree_->currentItem();
    // The tree can have no current item, for example right after it is cleared.
    if (item == nullptr) {
        return;
    }
    const std::string text = item->text(0).toStdString();
    // Top-level company nodes also arrive here. Only text that resolve_ic accepts for the current
    // model becomes chosen_ic_. A rejected choice leaves the previous value in place.
    guarded(this, [&] {
        catalog cat(ws_.settings());
        if (cat.resolve_ic(model_->currentText().toStdString(), text, ws_.ui_language())) {
            chosen_ic_ = text;
        }
    });
}

void new_project_window::on_browse_clicked() {
    const QString start =
        path_->text().trimmed().isEmpty() ? QStringLiteral("qk_p0") : path_->text();
    const QString chosen = current_prompts().save_file(
        this, windowTitle(), QStringLiteral("CC (*.cc *.CC)"), QStringLiteral("cc"), start);
    if (chosen.isEmpty()) {
        return;
    }
    // Shown as the project will be made: in a folder named after it.
    const auto loc = project_location_for(with_project_extension(chosen.toStdString()));
    // The field shows the database path from project_location_for, not the file name the user
    // typed.
    path_->setText(QString::fromStdString(loc.database.string()));
}

new_project_request new_project_window::request() const {
    new_project_request r;
    r.rows = height_->value();
    r.cols = width_->value();
    r.model = model_->currentText().toStdString();
    r.port_points = port_points_->value();
    r.lamp_type = lamp_->currentIndex();
    r.rate = pixora::rate_label(rate_->value());
    r.ic_text = chosen_ic_;
    // The trimmed path gets the project extension here, so on_ok_clicked checks the result of
    // with_project_extension.
    r.path = with_project_extension(path_->text().trimmed().toStdString());
    r.note = note_->toPlainText().toStdString();
    return r;
}

void new_project_window::on_ok_clicked() {
    new_project_request req = request();
    const language lang = ws_.ui_language();
    if (req.path.empty()) {
        current_prompts().inform(this, windowTitle(), qs(kNoPath, lang));
        return;
    }
    new_project_result result;
    const bool ran = guarded(this, [&] {
        catalog cat(ws_.settings());
        result = confirm_new_project(ws_, cat, req);
        // The user is asked only when the first attempt failed because the folder exists. On yes,
        // the request is sent again with replace set, and that second result is the one used
        // below.
        if (!result.ok && result.folder_exists &&
            current_prompts().ask(this, windowTitle(), qs(result.message + kReplace.in(lang)))) {
            req.replace = true;
            result = confirm_new_project(ws_, cat, req);
        } else if (result.folder_exists) {
            result.message.clear();  // the user said no: nothing more to tell
        }
    });
    // A false from guarded ends the handler with the dialog still open.
    if (!ran) {
        return;
    }
    if (!result.ok) {
        if (!result.message.empty()) {
            current_prompts().inform(this, windowTitle(), qs(result.message));
        }
        return;
    }
    // Emitted before accept(), so listeners run while the dialog is still open.
    emit project_created();
    accept();
}

}  // namespace pixora::ui
