/*
 * Validates the new-project dialog, creates the project folder and database, and then moves the
 * workspace onto them. confirm_new_project runs the field checks, the IC lookup and the
 * single-port grid limit before anything on disk changes. It then checks the target folder,
 * prepares the template and calls create_project_folder, whose callback copies the template and
 * writes the dialog's keys in one transaction. Last, it clears the workspace, binds the new files
 * and builds the grid and the first controller. A refusal carries a message; its second flag is
 * set only when an existing non-empty folder could be replaced.
 */
#include "editing/new_project.h"

#include <array>

#include "editing/project_messages.h"
#include "project/app_paths.h"
#include "project/model_rules.h"
#include "project/project_create.h"
#include "project/project_paths.h"
#include "project/sqlite_db.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

const tr_text kSelectIc{"选择IC型号", "Select IC TYPE", "選擇IC型號"};
const tr_text kSinglePortMax{"单机最大点数<", "Port max Pixels <", "單機最大點數<"};
const tr_text kPortMax{"端口最大数量：", "Port max Pixels ", "端口最大數量："};
const tr_text kUnknownModel{"未知的控制器型号：",
                            "Unknown controller model: ", "未知的控制器型號："};
const tr_text kPortPointsRange{"端口最大点数应在 1 到 ", "Port pixels must be 1 to ",
                               "端口最大點數應在 1 到 "};
const tr_text kGridRange{"画布的高和宽应在 1 到 100000 之间，且总点数不超过 ",
                         "Canvas height and width must be 1 to 100000 and the cells at most ",
                         "畫布的高和寬應在 1 到 100000 之間，且總點數不超過 "};
const tr_text kFolderExists{"项目文件夹已存在：",
                            "The project folder already exists: ", "項目文件夾已存在："};
const tr_text kBadRate{"速率应为 250K、500K、800K 或 1M", "Rate must be 250K, 500K, 800K or 1M",
                       "速率應為 250K、500K、800K 或 1M"};

constexpr std::array<const char*, 4> kRates = {"250K", "500K", "800K", "1M"};

const tr_text kGridTooBig{"：画布有 {} 个点，{} 每台最多带 {} 个点，请减小画布或选择其他型号",
                          ": the grid has {} lamps and {} takes at most {} per controller; "
                          "make the grid smaller or choose another model",
                          "：畫布有 {} 個點，{} 每台最多帶 {} 個點，請減小畫布或選擇其他型號"};

// A single-port model drives the whole grid from its one port.
std::string grid_problem(const new_project_request& req, const project_params& z, language lang) {
    // Computed in 64 bits: 100000 × 100000 would overflow an int.
    const std::int64_t cells = std::int64_t{req.rows} * req.cols;
    // Only QK-LINK-1 is limited here. For example, a 64×64 grid (4096 cells) against 2048 slots
    // per port is refused.
    if (req.model != "QK-LINK-1" || cells <= z.slots_per_port) {
        return {};
    }
    return kSinglePortMax.in(lang) + std::to_string(z.port_nmax) +
           fill(kGridTooBig, lang,
                {std::to_string(cells), req.model, std::to_string(z.slots_per_port)});
}

// Both flags are false: a plain refusal with no replace offered.
new_project_result refuse(const std::string& message) {
    return {false, false, message};
}

// Everything that can be refused is checked before anything changes.
std::string check_request(const new_project_request& req, language lang) {
    // Each side must be 1..100000, and the product must also stay within kMaxGridCells.
    if (req.rows < 1 || req.cols < 1 || req.rows > 100000 || req.cols > 100000 ||
        std::int64_t{req.rows} * req.cols > kMaxGridCells) {
        return kGridRange.in(lang) + std::to_string(kMaxGridCells);
    }
    const model_rule* rule = find_model_rule(req.model);
    if (rule == nullptr) {
        return kUnknownModel.in(lang) + req.model;
    }
    // The port points are converted to int before the range test against the model's maximum.
    const int v = static_cast<int>(req.port_points);
    if (v < 1 || v > rule->port_points_max) {
        return kPortPointsRange.in(lang) + std::to_string(rule->port_points_max);
    }
    if (!is_rate_label(req.rate)) {
        return kBadRate.in(lang);
    }
    return {};
}

// The keys of the dialog and of the one empty controller a new project has.
void write_project_keys(project_database& db, const new_project_request& req,
                        const project_params& z, const controller_class_ic_c& ic) {
    // All keys are written inside one transaction, committed only after the last insert.
    sqlite_transaction tx(db.db());
    db.updat_sqlite_2("p_canvas", "content", "variable", "h", req.rows);
    db.updat_sqlite_2("p_canvas", "content", "variable", "w", req.cols);
    db.set_int("config", "port_n", z.port_n);
    db.set_int("config", "port_nmax", z.port_nmax);
    db.set_int("config", "port_nmax_t", z.slots_per_port);
    db.set_text("config", "program_depict", req.note);
    db.set_text("config", "pinlv", req.rate);
    db.set_text("config", "ic_type", ic.ic_type_name);
    db.set_int("config", "icn", ic.icn);
    db.set_int("config", "controller_id", ic.controller_id);
    db.set_int("config", "ff_chip", ic.ff_chip);
    db.set_text("config", "controller_type", req.model);
    db.set_text("config", "Tcontroller_N", "1");
    db.set_text("config", "Tcontroller_all", "1");
    db.set_text("config", "RGB_Class", std::to_string(req.lamp_type));
    // The old TController records are removed, and one "0" record is written for each port from
    // c0p0 to c0p(kMaxPorts-1): the one empty controller.
    db.del_recoder("TController");
    for (int j = 0; j < kMaxPorts; ++j) {
        db.insert_datbase_jl_3("TController", "variable", "c0p" + std::to_string(j), "content",
                               "0");
    }
    tx.commit();
}

}  // namespace

// Positions outside 0..3 give an empty label; for example, 4 gives "".
const char* rate_label(int position) {
    return position >= 0 && position < 4 ? kRates[position] : "";
}

bool is_rate_label(const std::string& label) {
    return std::find(kRates.begin(), kRates.end(), label) != kRates.end();
}

// Only lamp types 1 and 2 produce a message. Any other type gives an empty string.
std::string lamp_type_message(int lamp_type, int port_points_max, language lang) {
    if (lamp_type != 1 && lamp_type != 2) {
        return {};
    }
    return kPortMax.in(lang) + std::to_string(lamp_adjusted(port_points_max, lamp_type));
}

// The language only shapes the message text, and only its emptiness is tested. An unknown model
// returns false.
bool model_takes_grid(const std::string& model, int rows, int cols, int port_points) {
    new_project_request req;
    req.model = model;
    req.rows = rows;
    req.cols = cols;
    project_params z;
    apply_model_rule(model, port_points, z);
    return find_model_rule(model) != nullptr && grid_problem(req, z, language::en).empty();
}

new_project_result confirm_new_project(workspace& ws, catalog& cat,
                                       const new_project_request& req) {
    const language lang = ws.ui_language();
    if (auto problem = check_request(req, lang); !problem.empty()) {
        return refuse(problem);
    }
    const auto ic = cat.resolve_ic(req.model, req.ic_text, lang);
    // An empty IC text is refused even when the lookup found a match.
    if (!ic || req.ic_text.empty()) {
        return refuse(kSelectIc.in(lang));
    }
    // The new parameters start from the workspace's current ones; the lamp kind and the model rule
    // are then applied over them.
    project_params z = ws.params();
    z.lamp_kind = req.lamp_type;
    apply_model_rule(req.model, static_cast<int>(req.port_points), z);
    if (auto problem = grid_problem(req, z, lang); !problem.empty()) {
        return refuse(problem);
    }
    const project_location loc = project_location_for(req.path);
    std::error_code ec;
    // A path that exists as a file is refused outright.
    if (fs::exists(loc.folder, ec) && !fs::is_directory(loc.folder, ec)) {
        return refuse(fill(project_text::kFolderIsAFile, lang, {loc.folder.string()}));
    }
    // A non-empty folder without replace returns the second flag set, so the caller can ask
    // whether to replace it.
    if (fs::exists(loc.folder, ec) && !fs::is_empty(loc.folder, ec) && !req.replace) {
        return {false, true, kFolderExists.in(lang) + loc.folder.string()};
    }
    project_database template_db;
    template_db.bind_template();  // encrypts a plain template before it is copied
    template_db.unbind();
    // The save path is stored before creation is attempted, so it stays set even when creation is
    // refused below.
    ws.settings().updat_sqlite("p_save_path", loc.database.string());
    // When the project being replaced is the open one, the workspace lets it go before its folder
    // is rewritten.
    if (ws.p_save_filename() == loc.database) {
        ws.new_clear();  // the open project is the one replaced: let it go first
    }
    project_lock lock;
    try {
        lock = create_project_folder(loc, req.replace, ws.program(), lang,
                                     [&](const fs::path&, const fs::path& database) {
                                         project_database::copy_template_to(database);
                                         project_database db;
                                         db.bind(database);
                                         write_project_keys(db, req, z, *ic);
                                     });
    } catch (const project_busy& e) {
        return refuse(e.what());
    } catch (const std::exception& e) {
        return refuse(fill(project_text::kCannotCreate, lang, {loc.database.string(), e.what()}));
    }

    // Only after creation succeeds is the workspace cleared and bound. The first controller is
    // added last, after the parameters, IC, model and grid are in place.
    ws.new_clear();
    ws.bind_new_project(loc.folder, loc.database, std::move(lock));
    ws.params() = z;
    ws.ic_choice() = *ic;
    ws.model_name() = req.model;
    ws.build_grid(req.rows, req.cols);
    ws.add_tcontroller(false);
    return {true, false, {}};
}

}  // namespace pixora
