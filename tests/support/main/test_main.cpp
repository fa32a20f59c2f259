// Entry point of every test executable: runs all test classes registered in the area.
#include <QTemporaryDir>

#include "support/test_registry.h"

#ifdef KORVA_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    // Transfers write backups under XDG_DATA_HOME: never into the real home.
    QTemporaryDir dataHome;
    if (!dataHome.isValid()) return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    TestApplication app(argc, argv);
    return korvatest::runAll(argc, argv);
}
