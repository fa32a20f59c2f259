// korva77-cli diff: two data files compared by meaning, with the comparison the
// application's Compare With Radio uses: one line per difference ("Channel 3: Receive: A
// 462.55000, B 462.57500"). Exit 0 when they hold the same data, 4 when they differ, 3 when
// a file cannot be read.
#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/report.h"
#include "safety/image_comparison.h"

namespace cli {

namespace {

int run(const Invocation& invocation) {
    LoadedFile files[2];
    for (int k = 0; k < 2; ++k) {
        const QString path = invocation.positional.value(k);
        QString reason;
        if (!loadDataFile(path, &files[k], &reason)) return fail(kFileError, path, reason);
    }
    safety::ComparedSides sides;
    sides.otherEnglish = sides.otherChinese = "A";
    sides.currentEnglish = sides.currentChinese = "B";
    // Frequencies with a point whatever the locale, as info prints them.
    const QStringList lines = safety::compareImages(
        files[0].image, files[1].image, globalState().EnglishMode, QStringLiteral("."), sides);
    if (lines.isEmpty()) {
        note(pick("The files hold the same data.", "两个文件中的数据相同。"));
        return kSuccess;
    }
    out(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return kRadioDiffers;  // the two files hold different data
}

QList<QCommandLineOption> options() { return {}; }

}  // namespace

CommandDefinition diffCommand() {
    return {"diff", "A.rdat B.rdat", "compare two data files by meaning", "按含义比较两个数据文件",
            options, 2, 2, run};
}

}  // namespace cli
