// korva-plans-bench: how long the import and paste preview takes to open for large texts, and
// how much memory it needs. Each case runs in a process of its own, so that its peak resident
// memory is its own: the text is built, planned (planImport) and the preview window made and
// shown (offscreen). Printed per case: the rows of the text, the rows the preview lists, the
// seconds to plan and to open the preview, and the peak resident memory in MB beside the
// program's own before the text was built.
//
//   korva-plans-bench [--megabytes N]
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <sys/resource.h>

#include "core/default_image.h"
#include "core/global_state.h"
#include "plans/channel_csv.h"
#include "plans/ui/form_import_preview.h"

namespace {

struct Case {
    const char* name;
    const char* header;  // the first line
    const char* row;     // repeated until the text has its size; "" = the export's 16 rows
    Placement placement;
};

const Case kCases[] = {
    {"import, one-field rows that fit", "Frequency", "446.1", Placement::Auto},
    {"paste, one-field rows that fit", "Frequency", "446.1", Placement::KeepGaps},
    {"import, one-field rows refused", "Frequency", "x", Placement::Auto},
    {"paste, one-field rows refused", "Frequency", "x", Placement::KeepGaps},
    {"import, exported rows repeated", "", "", Placement::Auto},
    // Rows whose frequency fits and whose mode does not: each is read through.
    {"import, rows refused by their mode", "Frequency,Mode", "446.1,AM", Placement::Auto},
};
constexpr int kCaseCount = int(sizeof(kCases) / sizeof(kCases[0]));

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

QByteArray caseText(const Case& c, qint64 bytes) {
    QByteArray text;
    text.reserve(bytes + 4096);
    if (*c.row == 0) {
        text = csvHeader().join(QLatin1Char(',')).toUtf8() + '\n';
        QByteArray rows;
        for (int n = 1; n <= 16; ++n)
            rows += QByteArray::number(n) + ",,446." + QByteArray::number(n * 125).rightJustified(3, '0') +
                    "000,,0.000000,TSQL,88.5,67.0,023,NN,023,Tone->Tone,NFM,12.50,,1.0W,"
                    "busy=carrier,,,,\n";
        while (text.size() < bytes) text += rows;
    } else {
        text = QByteArray(c.header) + '\n';
        const QByteArray row = QByteArray(c.row) + '\n';
        while (text.size() < bytes) text += row;
    }
    return text;
}

// One case in this process: prints "rows listed plan-seconds preview-seconds base-MB peak-MB".
int runCase(int index, qint64 bytes) {
    const double base = peakMegabytes();
    const Case& c = kCases[index];
    const QByteArray text = caseText(c, bytes);
    const ImageBytes image = defaultImage();
    const BandLimits limits{400, 480, 480};
    QElapsedTimer timer;
    timer.start();
    const ImportPlan plan = c.placement == Placement::KeepGaps
                                ? planImport(QString::fromUtf8(text), image, limits, c.placement, 1)
                                : planImport(text, image, limits, c.placement, 1);
    const double planned = timer.nsecsElapsed() / 1e9;
    timer.restart();
    {
        FormImportPreview preview(plan, c.placement == Placement::KeepGaps
                                            ? FormImportPreview::Kind::Paste
                                            : FormImportPreview::Kind::Import);
        preview.show();
        QApplication::processEvents();
    }
    const double shown = timer.nsecsElapsed() / 1e9;
    std::printf("%d %d %.3f %.3f %.1f %.1f\n", plan.rowCount(), int(plan.rows.size()), planned,
                shown, base, peakMegabytes());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    qint64 megabytes = 4;
    int only = -1;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--megabytes") && i + 1 < args.size()) {
            megabytes = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--case") && i + 1 < args.size()) {
            only = args[++i].toInt();
        } else {
            std::fprintf(stderr, "usage: korva-plans-bench [--megabytes N]\n");
            return 2;
        }
    }
    const qint64 bytes = megabytes * 1024 * 1024;
    if (only >= 0 && only < kCaseCount) return runCase(only, bytes);

    std::printf("Import and paste preview of %lld MB texts (one process per case)\n",
                static_cast<long long>(megabytes));
    std::printf("%-34s %9s %7s %9s %11s %9s\n", "case", "rows", "listed", "plan s", "preview s",
                "peak MB");
    int status = 0;
    for (int k = 0; k < kCaseCount; ++k) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--megabytes"), QString::number(megabytes),
                     QStringLiteral("--case"), QString::number(k)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::printf("%-34s failed: %s\n", kCases[k].name,
                        child.readAllStandardError().trimmed().constData());
            status = 1;
            continue;
        }
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 6) {
            std::printf("%-34s no figures\n", kCases[k].name);
            status = 1;
            continue;
        }
        std::printf("%-34s %9s %7s %9s %11s %9s (program alone %s)\n", kCases[k].name,
                    f[0].constData(), f[1].constData(), f[2].constData(), f[3].constData(),
                    f[5].constData(), f[4].constData());
        std::fflush(stdout);
    }
    return status;
}
