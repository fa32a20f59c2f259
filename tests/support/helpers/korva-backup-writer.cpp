// korva-backup-writer FOLDER SEED TIME: one program leaving one backup, for the drills of
// parallel processes. The image is filled with bytes from SEED (0..255), the backup is made
// at TIME (yyyyMMdd-HHmmss, so that every process asks for the same name) in FOLDER, and the
// path taken is printed on standard output. Exit status 1 when no backup was written.
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "core/default_image.h"
#include "safety/backup_store.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: korva-backup-writer FOLDER SEED TIME\n");
        return 2;
    }
    const int seed = QByteArray(argv[2]).toInt();
    const QDateTime when =
        QDateTime::fromString(QString::fromLatin1(argv[3]), QStringLiteral("yyyyMMdd-HHmmss"));
    ImageBytes image{};
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(seed + i * 7);
    safety::BackupStore store(QString::fromLocal8Bit(argv[1]));
    const QString path =
        store.save(safety::BackupKind::Read, image, defaultSoftwareRecord(), when);
    if (path.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.takeWarning(true)));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
