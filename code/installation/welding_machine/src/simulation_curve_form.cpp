/*
 * Edits the welding conversion curves that the weld client holds, in a dialog. A combo box picks a
 * curve, and four FittingForm pages, one per conversion, show and edit its sample points. Each
 * show reloads every curve, gives each a fresh QUuid, and copies it into map_raw_curves_ (what the
 * service holds) and map_user_curves_ (the edited set). Add, delete, rename and point edits touch
 * only the user map and vec_changed_curves_. Confirm then deletes, adds and updates through the
 * client until the raw map matches, and drops the old names of renamed curves. Slot, timer and
 * keyboard bodies run inside welding::guarded, so an exception is logged rather than escaping.
 */
#include "welding_machine/simulation_curve_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "common/name_increase.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "component/form_builders.h"
#include "global/guarded.h"
#include "global/func_global.h"
#include "input_validator/variable_name_validator1.h"
#include "ui_simulation_curve_form.h"
#include "welding_machine/fitting_form.h"
#include "global/main_window.h"

namespace {

QString dialogText(const char* text) { return QCoreApplication::translate("SimulationCurveForm", text); }

// Sums all four conversions, so zero means the curve has no sample point on any page.
std::size_t pointCount(const WeldingCurve& curve) {
    return curve.sim_voltage_to_actual_current.data_points.size() +
           curve.sim_voltage_to_actual_voltage.data_points.size() +
           curve.actual_current_to_sim_voltage.data_points.size() +
           curve.actual_voltage_to_sim_voltage.data_points.size();
}

QString curveName(const WeldingCurve& curve) { return QString::fromStdString(curve.welder_name); }

// A reply counts only when it holds a value and that value is true; the value is read only after
// ok() passed.
bool succeeded(const WeldReply<bool>& reply) { return reply.ok() && *reply.value; }

}  // namespace

// One page of the dialog: its button id (also its index in tb_curve), where its form goes, and the
// conversion it edits.
struct SimulationCurveForm::CurvePage {
    int id;
    // Member pointer to the field that keeps this page's form, so loops over kPages reach each
    // form without naming it.
    FittingForm* SimulationCurveForm::*form;
    QHBoxLayout* Ui_SimulationCurveForm::*layout;
    FittingForm::FittingType type;
    // Member pointer choosing which of a curve's four ConversionConfig fields this page shows and
    // writes.
    ConversionConfig WeldingCurve::*conversion;
};

// In the order the forms are created.
const SimulationCurveForm::CurvePage SimulationCurveForm::kPages[4] = {
    {0, &SimulationCurveForm::wd_feedback_voltage_, &Ui_SimulationCurveForm::hly_feedback_voltage,
     FittingForm::FeedbackVoltage, &WeldingCurve::sim_voltage_to_actual_voltage},
    {1, &SimulationCurveForm::wd_feedback_current_, &Ui_SimulationCurveForm::hly_feedback_current,
     FittingForm::FeedbackCurrent, &WeldingCurve::sim_voltage_to_actual_current},
    {2, &SimulationCurveForm::wd_set_voltage_, &Ui_SimulationCurveForm::hly_set_voltage, FittingForm::SetVoltage,
     &WeldingCurve::actual_voltage_to_sim_voltage},
    {3, &SimulationCurveForm::wd_set_current_, &Ui_SimulationCurveForm::hly_set_current, FittingForm::SetCurrent,
     &WeldingCurve::actual_current_to_sim_voltage},
};

SimulationCurveForm::SimulationCurveForm(telm::pendio::ViewApiProviderPtr system_api, WeldClientPtr weld_client,
                                         QWidget* parent)
    : QWidget(parent),
      ui(new Ui_SimulationCurveForm),
      system_api_(std::move(system_api)),
      weld_client_(std::move(weld_client)) {
    ui->setupUi(this);
    setMinimumSize(960, 640);
    wd_frmless_ = FramelessWidget::embed(this, true, false);

    // Pages switch only through bg_curve, whose button ids equal the tab indices (see the
    // idClicked connection below).
    ui->tb_curve->tabBar()->hide();
    ui->cmb_welder_type->setEditable(true);
    ui->cmb_welder_type->lineEdit()->setReadOnly(true);
    // The filter turns a click on the read-only text into opening or closing the list
    // (eventFilter).
    ui->cmb_welder_type->lineEdit()->installEventFilter(this);
    ui->cmb_welder_type->lineEdit()->setPlaceholderText(dialogText("Select welder type"));
    // A read-only field shows a name from its first letter, not scrolled to its end.
    connect(ui->cmb_welder_type->lineEdit(), &QLineEdit::textChanged, ui->cmb_welder_type->lineEdit(),
            [edit = ui->cmb_welder_type->lineEdit()] { edit->setCursorPosition(0); });

    for (const CurvePage& page : kPages) {
        auto* form = new FittingForm(system_api_, ui->tb_curve->widget(page.id));
        form->setFittingType(page.type);
        (ui->*page.layout)->addWidget(form);
        this->*page.form = form;
        // Copied so each form's signal writes its own conversion of whichever curve is current
        // when it fires.
        const auto conversion = page.conversion;
        connect(form, &FittingForm::sigDataChanged, this, [this, conversion](const std::vector<WeldingDataPoint>& points) {
            welding::guarded("SimulationCurveForm point edit", [&] { editPoints(conversion, points); });
        });
    }
    connect(ui->bg_curve, &QButtonGroup::idClicked, ui->tb_curve, &QTabWidget::setCurrentIndex);
    qssInit();

    // Without a keyboard manager from the host, no rename input is attached to tbn_rename.
    if (auto keyboard = form_ui::keyboardManager(system_api_)) {
        // The name list is fetched on each check, so a new name is tested against the curves as
        // they stand at that moment.
        auto validator = std::make_shared<VariableNameValidator1>([this] { return getUserWelderNames(); }, true);
        keyboard->registerStringKeyboard(
            ui->tbn_rename, [this] { return ui->cmb_welder_type->currentText().toStdString(); }, validator,
            [this](const std::string& name) {
                welding::guarded("SimulationCurveForm rename", [&] { renameCurrent(QString::fromStdString(name)); });
            });
    }
    // Wires the on_<object>_<signal> slots below to the widgets setupUi named; without it Add,
    // Delete, Close, Confirm and the combo's selection would do nothing.
    QMetaObject::connectSlotsByName(this);
}

SimulationCurveForm::~SimulationCurveForm() { delete ui; }

// Returns null for an id no page carries.
FittingForm* SimulationCurveForm::page(int id) const {
    for (const CurvePage& p : kPages)
        if (p.id == id) return this->*p.form;
    return nullptr;
}

void SimulationCurveForm::qssInit() {
    FuncGlobal::setPropertyPlus("qproperty", "pbn_13", ui->pbn_close);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_confirm);
    // A zero delay runs the style sheet load from the event loop, after the constructor has
    // returned.
    QTimer::singleShot(0, this, [this] {
        welding::guarded("SimulationCurveForm style", [this] { FuncGlobal::setStyleSheet(this, ":/style.qss"); });
    });
}

QStringList SimulationCurveForm::getUserWelderNames() const {
    QStringList names;
    for (const WeldingCurve& curve : map_user_curves_) names << curveName(curve);
    return names;
}

// A null QUuid when the combo has no current item, since its data is then an invalid QVariant.
QUuid SimulationCurveForm::currentUuid() const { return ui->cmb_welder_type->currentData(Qt::UserRole).toUuid(); }

void SimulationCurveForm::showEvent(QShowEvent* event) {
    // Widths are refitted on every show, from the fonts the style sheet gives by then.
    ui->fitToFonts();
    QWidget::showEvent(event);
    // Each show reloads from the service, so edits left unconfirmed by Close are dropped.
    welding::guarded("SimulationCurveForm load", [this] { loadCurves(); });
}

void SimulationCurveForm::loadCurves() {
    vec_changed_curves_.clear();
    map_raw_curves_.clear();
    stale_names_.clear();
    ComboBox* combo = ui->cmb_welder_type;
    {
        // Blocked so that currentIndexChanged does not refresh the pages while the maps are half
        // built; the single call at the end refreshes once.
        const QSignalBlocker block(combo);
        combo->clear();
    }
    // Without a client the dialog shows no curves.
    const std::vector<WeldingCurve> curves = weld_client_ ? weld_client_->getAllWeldingCurve() : std::vector<WeldingCurve>{};
    for (const WeldingCurve& curve : curves) {
        // Keys are fresh for each load and identify curves only inside the dialog; the service is
        // addressed by welder_name.
        const QUuid uuid = QUuid::createUuid();
        map_raw_curves_.insert(uuid, curve);
        const QSignalBlocker block(combo);
        combo->addItem(curveName(curve), uuid);
    }
    // Both maps start equal, so nothing counts as added, removed or changed until the user acts.
    map_user_curves_ = map_raw_curves_;
    updateCurrentWeldingCurve();
}

void SimulationCurveForm::updateCurrentWeldingCurve() {
    const bool any = !map_user_curves_.isEmpty();
    ui->tbn_delete->setEnabled(any);
    ui->tbn_rename->setEnabled(any);
    const QUuid uuid = currentUuid();
    const bool shown = !uuid.isNull() && map_user_curves_.contains(uuid);
    // With no current curve every page is emptied and its button and the tab widget are disabled.
    const WeldingCurve curve = shown ? map_user_curves_.value(uuid) : WeldingCurve{};
    for (const CurvePage& page : kPages) {
        (this->*page.form)->setData(shown ? (curve.*page.conversion).data_points : std::vector<WeldingDataPoint>{});
        // Button ids equal page ids because pageButton uses the column (0–3) as the id.
        ui->bg_curve->button(page.id)->setEnabled(shown);
    }
    ui->tb_curve->setEnabled(shown);
}

void SimulationCurveForm::on_cmb_welder_type_currentIndexChanged(int) {
    welding::guarded("SimulationCurveForm select", [this] { updateCurrentWeldingCurve(); });
}

void SimulationCurveForm::markChanged(const QUuid& uuid) {
    // Each curve is listed once, however often it is edited.
    if (!vec_changed_curves_.contains(uuid)) vec_changed_curves_.append(uuid);
}

void SimulationCurveForm::editPoints(ConversionConfig WeldingCurve::*conversion,
                                     const std::vector<WeldingDataPoint>& points) {
    const QUuid uuid = currentUuid();
    auto it = map_user_curves_.find(uuid);
    // Edits arriving while no curve is current are dropped.
    if (it == map_user_curves_.end()) return;
    ((*it).*conversion).data_points = points;
    markChanged(uuid);
}

void SimulationCurveForm::on_tbn_add_clicked() {
    welding::guarded("SimulationCurveForm add", [this] {
        WeldingCurve curve;
        curve.welder_name =
            welding::NameIncrease::createName(getUserWelderNames(), dialogText("Custom Welder_")).toStdString();
        curve.file_source_type = EXTERNAL_FILE;  // it goes to the user's curve file
        curve.mode = ConverterMode::SEPARATE;
        const QUuid uuid = QUuid::createUuid();
        // A key absent from map_raw_curves_ makes confirm treat the curve as an addition.
        map_user_curves_.insert(uuid, curve);
        ComboBox* combo = ui->cmb_welder_type;
        {
            const QSignalBlocker block(combo);
            combo->addItem(curveName(curve), uuid);
            // The selection moves while signals are blocked, so the explicit update below is what
            // refreshes the pages.
            combo->setCurrentIndex(combo->count() - 1);
        }
        updateCurrentWeldingCurve();
    });
}

void SimulationCurveForm::on_tbn_delete_clicked() {
    welding::guarded("SimulationCurveForm delete", [this] {
        // Only the user map loses it; confirm deletes it from the service if it was loaded, and a
        // curve added and deleted before confirm is simply gone.
        map_user_curves_.remove(currentUuid());
        {
            const QSignalBlocker block(ui->cmb_welder_type);
            ui->cmb_welder_type->removeItem(ui->cmb_welder_type->currentIndex());
        }
        updateCurrentWeldingCurve();
    });
}

void SimulationCurveForm::renameCurrent(const QString& name) {
    const int index = ui->cmb_welder_type->currentIndex();
    if (index < 0) return;
    const QUuid uuid = currentUuid();
    auto it = map_user_curves_.find(uuid);
    if (it == map_user_curves_.end()) return;
    // Only the user copy is renamed; storeCurve later queues the loaded name as stale.
    it->welder_name = name.toStdString();
    ui->cmb_welder_type->setItemText(index, name);
    markChanged(uuid);
}

void SimulationCurveForm::on_pbn_close_clicked() { hide(); }

void SimulationCurveForm::on_pbn_confirm_clicked() {
    welding::guarded("SimulationCurveForm confirm", [this] {
        if (!confirm()) return;
        hide();
        emit sigDataChanged();
    });
}

void SimulationCurveForm::showToast(int type, const QString& text) {
    auto* main_window = welding::mainWindow();
    ToastForm::showTip(static_cast<ToastForm::Type>(type), text, 3000, main_window, this);
}

bool SimulationCurveForm::refuseCurvesWithoutPoints() {
    QStringList empty;
    for (auto it = map_user_curves_.cbegin(); it != map_user_curves_.cend(); ++it) {
        // A curve is sent when it is new or changed; unchanged loaded curves are not checked.
        const bool to_send = !map_raw_curves_.contains(it.key()) || vec_changed_curves_.contains(it.key());
        if (to_send && pointCount(it.value()) == 0) empty << curveName(it.value());
    }
    if (empty.isEmpty()) return false;
    qWarning("%sCurves without sample points, nothing sent: %s", kWeldingLog, qUtf8Printable(empty.join(", ")));
    showToast(ToastForm::Warning,
              dialogText("Curve \"%1\" has no sample points; nothing was saved.").arg(empty.join("\", \"")));
    return true;
}

bool SimulationCurveForm::storeCurve(const QUuid& uuid, const char* failure_log) {
    const WeldingCurve curve = map_user_curves_.value(uuid);
    // The same client call stores both new and changed curves.
    if (!succeeded(weld_client_->tryUpdateWeldingCurve(curve))) {
        qCritical("%s%s", kWeldingLog, failure_log);
        showToast(ToastForm::Error, dialogText("Saving curve \"%1\" failed.").arg(curveName(curve)));
        return false;
    }
    // The loaded name must be read here, before the insert below overwrites it; it is queued once,
    // only when the name differs.
    const auto loaded = map_raw_curves_.constFind(uuid);
    if (loaded != map_raw_curves_.cend() && loaded->welder_name != curve.welder_name &&
        !stale_names_.contains(curveName(*loaded)))
        stale_names_ << curveName(*loaded);
    // The raw map now holds what the service holds, so a later confirm does not send this curve
    // again.
    map_raw_curves_.insert(uuid, curve);
    vec_changed_curves_.removeAll(uuid);
    return true;
}

// What succeeded is folded into the loaded state at once, so that a Confirm after a failure goes
// on where this one stopped.
bool SimulationCurveForm::confirm() {
    if (!weld_client_) {
        qCritical("%sNo service client: curves not sent", kWeldingLog);
        return false;
    }
    // Checked before any call, so a curve without points stops the whole confirm before anything
    // is deleted.
    if (refuseCurvesWithoutPoints()) return false;

    // keys() returns a copy, so removing from the map inside the loop is allowed.
    for (const QUuid& uuid : map_raw_curves_.keys()) {
        if (map_user_curves_.contains(uuid)) continue;
        const WeldingCurve loaded = map_raw_curves_.value(uuid);
        // The service is told the name as loaded, which is the name it stores the curve under.
        if (!succeeded(weld_client_->tryDeleteWeldingCurve(loaded.welder_name))) {
            qCritical("%sFailed to deleteWeldingCurve", kWeldingLog);
            showToast(ToastForm::Error, dialogText("Deleting curve \"%1\" failed.").arg(curveName(loaded)));
            return false;
        }
        map_raw_curves_.remove(uuid);
    }
    // Additions run before updates; storeCurve also removes an added curve from the changed list,
    // so it is not sent twice.
    for (const QUuid& uuid : map_user_curves_.keys())
        if (!map_raw_curves_.contains(uuid) && !storeCurve(uuid, "Failed to addWeldingCurve")) return false;
    // Iterates a copy because storeCurve removes entries from vec_changed_curves_.
    for (const QUuid& uuid : QVector<QUuid>(vec_changed_curves_))
        if (map_user_curves_.contains(uuid) && !storeCurve(uuid, "Failed to updateWeldingCurve")) return false;

    // A renamed curve now stands under its new name; its old one goes unless a curve carries it again.
    const QStringList names = getUserWelderNames();
    // E.g. renaming A to B stores B and queues A; A is deleted unless another curve is now named
    // A, and it leaves the list in both cases.
    for (const QString& old_name : QStringList(stale_names_)) {
        if (!names.contains(old_name) &&
            !succeeded(weld_client_->tryDeleteWeldingCurve(old_name.toStdString()))) {
            qCritical("%sFailed to deleteWeldingCurve", kWeldingLog);
            showToast(ToastForm::Error, dialogText("Removing the old curve name \"%1\" failed.").arg(old_name));
            return false;
        }
        stale_names_.removeAll(old_name);
    }
    return true;
}

bool SimulationCurveForm::eventFilter(QObject* watched, QEvent* event) {
    ComboBox* combo = ui->cmb_welder_type;
    // Returning true consumes the release, so the read-only edit never handles the click itself.
    if (watched == combo->lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        welding::guarded("SimulationCurveForm popup", [combo] {
            if (combo->view()->isVisible())
                combo->hidePopup();
            else
                combo->showPopup();
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
