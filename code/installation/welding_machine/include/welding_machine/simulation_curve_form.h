#pragma once
// The conversion-curve dialog: the curves of the welding service's user curve file, their four
// conversions on four fitting pages, add, rename and delete. Every show reloads the list; Confirm
// sends the differences to the service. Inside the dialog a curve is known only by a uuid made at
// load time; the service knows it by its welder name. GUI thread only; the service calls block it.

#include <QMap>
#include <QStringList>
#include <QUuid>
#include <QVector>
#include <QWidget>
#include <vector>

#include <pendio/fwd.h>

#include "client/weld_client.h"
#include "common/metatype/welding_curve.h"

class FittingForm;
class FramelessWidget;
class Ui_SimulationCurveForm;

class SimulationCurveForm : public QWidget {
    Q_OBJECT

public:
    SimulationCurveForm(telm::pendio::ViewApiProviderPtr system_api, WeldClientPtr weld_client,
                        QWidget* parent = nullptr);
    ~SimulationCurveForm() override;

    Ui_SimulationCurveForm* form() const { return ui; }
    FramelessWidget* container() const { return wd_frmless_; }
    // The page form of a conversion, by its page id (0 feedback voltage ... 3 set current).
    FittingForm* page(int id) const;

signals:
    // After a Confirm in which every call succeeded, once the dialog has closed.
    void sigDataChanged();

private slots:
    void on_cmb_welder_type_currentIndexChanged(int index);
    void on_tbn_add_clicked();
    void on_tbn_delete_clicked();
    void on_pbn_confirm_clicked();
    void on_pbn_close_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CurvePage;
    static const CurvePage kPages[4];

    void qssInit();
    void updateCurrentWeldingCurve();
    QStringList getUserWelderNames() const;

    void loadCurves();
    void renameCurrent(const QString& name);
    void editPoints(ConversionConfig WeldingCurve::*conversion, const std::vector<WeldingDataPoint>& points);
    void markChanged(const QUuid& uuid);
    QUuid currentUuid() const;
    // The Confirm's passes; each returns false when a call failed (the rest is left for the next Confirm).
    bool confirm();
    bool refuseCurvesWithoutPoints();
    bool storeCurve(const QUuid& uuid, const char* failure_log);
    void showToast(int type, const QString& text);

    Ui_SimulationCurveForm* ui;
    telm::pendio::ViewApiProviderPtr system_api_;
    WeldClientPtr weld_client_;
    QMap<QUuid, WeldingCurve> map_raw_curves_;
    QMap<QUuid, WeldingCurve> map_user_curves_;
    QVector<QUuid> vec_changed_curves_;
    FittingForm* wd_feedback_current_ = nullptr;
    FittingForm* wd_feedback_voltage_ = nullptr;
    FittingForm* wd_set_current_ = nullptr;
    FittingForm* wd_set_voltage_ = nullptr;
    FramelessWidget* wd_frmless_ = nullptr;
    // Names the service still holds for curves stored under a new name; removed once the
    // renamed curves are stored, unless a curve of the edited list carries the name again.
    QStringList stale_names_;
};
