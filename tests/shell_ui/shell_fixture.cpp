/*
 * Builds the test start-up file and the started main window: start writes Init.dat into a
 * temporary folder, then startWithoutStartupFile points the global application folder there, shows
 * MDIFormMain and waits until it is active and laid out.
 */
#include "shell_fixture.h"

#include <QFile>
#include <QMdiArea>

#include "core/radio_image.h"
#include "shell/mdi_form_main.h"

// Fills every byte with 0xFF, then overwrites kModelRecordSize bytes from offset kModelRecord with
// the record built from vhf and bandCode.
QByteArray startupFileBytes(bool vhf, uint8_t bandCode) {
    QByteArray bytes(1041, char(0xFF));
    const auto record = modelRecord(vhf, bandCode);
    for (int i = 0; i < image::kModelRecordSize; ++i)
        bytes[image::kModelRecord + i] = char(record[i]);
    return bytes;
}

bool writeStartupFile(const QString& folder, bool vhf, uint8_t bandCode) {
    QFile file(folder + QStringLiteral("/Init.dat"));
    // True only when the file opens and all 1041 bytes are written; a short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(startupFileBytes(vhf, bandCode)) == 1041;
}

void closeNextModal(QString* name) {
    onNextModal([name](QWidget* modal) {
        if (name) *name = modal->objectName();
        modal->close();
    });
}

MainWindowFixture::MainWindowFixture(const QMap<QString, QString>& settings) {
    doubles.settings.values = settings;
}

// Resetting here destroys the window while the doubles are still installed.
MainWindowFixture::~MainWindowFixture() { window.reset(); }

bool MainWindowFixture::start(bool vhf, uint8_t bandCode) {
    if (!folder.isValid() || !writeStartupFile(folder.path(), vhf, bandCode)) return false;
    return startWithoutStartupFile();
}

bool MainWindowFixture::startWithoutStartupFile() {
    if (!folder.isValid()) return false;
    // Set before MDIFormMain is constructed, so the temporary folder is already in place when the
    // window is built.
    globalState().AppFolder = folder.path();
    window = std::make_unique<MDIFormMain>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    // The tree panel is laid out on the timer tick after the window got its size.
    auto* tree = window->findChild<QWidget*>(QStringLiteral("TreeView1"));
    return QTest::qWaitFor([tree] { return tree->height() > 100; });
}
