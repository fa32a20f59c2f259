#pragma once
// Program > Fleet Programming...: one plan into a stack of radios. The plan (the main
// window's image, or a data file) is a snapshot taken at Start; each chosen port is a lane
// with its own link, all running at once. Each lane shows in words and colour what it does;
// the counts, the elapsed time and the radios per hour follow the batch; the log table keeps
// every finished radio, and can be saved as CSV or handed out as a printed or PDF report.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "core/global_state.h"
#include "fleet/fleet_report.h"
#include "fleet/fleet_run.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShortcut;
class QTableWidget;
class QVBoxLayout;
class QPainter;
class QPagedPaintDevice;

class FormFleet : public QDialog {
    Q_OBJECT
public:
    explicit FormFleet(QWidget* parent = nullptr);
    ~FormFleet() override;

    // Start: the plan's snapshot, one lane per ticked port. False (with a message) when there
    // is no plan or no port.
    bool startRun();
    // Next radio (the button, Space or Enter): the first lane waiting for one starts.
    void nextRadio();
    void stopRun();
    bool running() const { return run_ && run_->running(); }
    fleet::FleetRun* run() const { return run_.get(); }

    // The report of the run so far, in the language in force.
    fleet::FleetReport report() const;
    bool writeLogCsv(const QString& path, QString* reason) const;
    bool writeReportPdf(const QString& path, QString* reason) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildUi();
    void listPorts();
    void choosePlanFile();
    bool loadPlan(QString* reason);
    void showPlan();
    void laneChanged(int lane);
    void radioFinished(const fleet::LogEntry& entry);
    void runEnded();
    void updateCounts();
    void updateButtons();
    void saveLog();
    void printReport();
    void exportReport();
    void ring(bool failure);

    // The plan for the next Start.
    ImageBytes plan_{};
    SoftwareRecord planRecord_{};
    QString planName_;
    QString planFile_;  // "" while the main window's image is the plan

    std::unique_ptr<fleet::FleetRun> run_;
    QStringList runPorts_;
    QString runPlanName_;
    bool closeWhenEnded_ = false;
    QTimer clockTimer_;

    QRadioButton* OptionImage;
    QRadioButton* OptionFile;
    QLineEdit* TextPlanFile;
    QPushButton* CommandBrowse;
    QLabel* LabelPlan;
    QListWidget* ListPorts;
    QCheckBox* CheckVerify;
    QCheckBox* CheckAutomatic;
    QPushButton* CommandStart;
    QPushButton* CommandStop;
    QPushButton* CommandNext;
    QVBoxLayout* LaneBox;
    QList<QLabel*> LaneLabels;
    QLabel* LabelCounts;
    QTableWidget* TableLog;
    QPushButton* CommandSaveLog;
    QPushButton* CommandPrint;
    QPushButton* CommandExportPdf;
    QPushButton* CommandHelp;
    QPushButton* CommandClose;
    QList<QShortcut*> NextKeys;
};

namespace fleet_ui {

// Program > Fleet Programming...: shows the window (one at a time).
FormFleet* openFleetWindow(QWidget* parent);
// Paints the report onto the device the painter is open on, page after page.
void paintReport(QPainter& painter, QPagedPaintDevice& device, const fleet::FleetReport& report);

}  // namespace fleet_ui
