#pragma once
// A started main window over a UHF 400-480 MHz start-up file in a temporary application
// folder, with the seams' doubles, and the few moves the editing tests make in it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "channels/ui/form_channel_information.h"
#include "core/data_files.h"
#include "core/radio_image.h"
#include "core/ui/page_window.h"
#include "shell/mdi_form_main.h"
#include "support/doubles.h"
#include "support/next_modal.h"
#include "tools/radio_sim_process.h"

struct EditingFixture {
    ScopedDoubles doubles;
    QTemporaryDir folder;
    std::unique_ptr<MDIFormMain> window;

    explicit EditingFixture(bool english = true) {
        doubles.settings.values.insert(QStringLiteral("Language"),
                                       english ? QStringLiteral("True") : QStringLiteral("False"));
    }
    ~EditingFixture() { window.reset(); }

    static QByteArray startupBytes() {
        QByteArray bytes(data_file::kInitFileSize, char(0xFF));
        const auto record = modelRecord(false, 147);
        for (int i = 0; i < image::kModelRecordSize; ++i)
            bytes[image::kModelRecord + i] = char(record[i]);
        return bytes;
    }

    bool start() {
        if (!folder.isValid() || !writeFile(QStringLiteral("Init.dat"), startupBytes()))
            return false;
        globalState().AppFolder = folder.path();
        window = std::make_unique<MDIFormMain>();
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    bool writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // A data file of the current image with one byte changed.
    bool writeDataFile(const QString& name, int offset, uint8_t value) const {
        ImageBytes image = globalState().RadioImage;
        image[size_t(offset)] = value;
        return writeFile(name, encodeDataFile(image, globalState().SoftwareData));
    }

    QAction* command(const char* name) const {
        return window->findChild<QAction*>(QLatin1String(name));
    }
    QString title() const { return window->windowTitle(); }

    FormChannelInformation* grid() const {
        return window->findChild<FormChannelInformation*>(QStringLiteral("FormChannelInformation"));
    }
    void clickCell(int row, int column) const {
        auto* table = grid()->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridChannel"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid()->cellRect(row, column).center());
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void type(const QString& text) { QTest::keyClicks(focus(), text); }
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), key, modifiers);
    }
    // Program > Read From Radio with Read clicked in the transfer window; returns once the
    // command is over. False when the transfer window never opened (a question declined).
    bool readFromRadio() const {
        bool opened = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || opened) return;
            if (modal->objectName() != QLatin1String("FormProcess")) return;
            opened = true;
            QTimer::singleShot(15000, modal, &QWidget::close);
            modal->findChild<QAbstractButton*>(QStringLiteral("CommandRead"))->click();
        });
        poll.start();
        command("MenuRead")->trigger();
        window->activateWindow();  // the keyboard goes to the main window again
        if (!QTest::qWaitForWindowActive(window.get())) return false;
        return opened;
    }

    // Types a frequency into a grid cell and commits it with Enter.
    void enterFrequency(int row, int column, const QString& text) const {
        clickCell(row, column);  // the editor opens with its text selected
        type(text);
        key(Qt::Key_Return);
    }
};

// A radio holding an image, simulated on a pseudo-terminal and set as COM1 of a fixture
// (before the fixture starts).
struct SimulatedRadio {
    QTemporaryDir files;
    RadioSimProcess sim{QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim")};

    bool start(EditingFixture& f, const ImageBytes& image, const QStringList& options = {}) {
        const QString file = files.filePath(QStringLiteral("radio.rdat"));
        QFile out(file);
        SoftwareRecord record{};
        record.fill(0xFF);
        const QByteArray bytes = encodeDataFile(image, record);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return false;
        out.close();
        if (!sim.start(QStringList{QStringLiteral("--image"), file} + options)) return false;
        f.doubles.settings.values.insert(QStringLiteral("ComPort"), QStringLiteral("1"));
        f.doubles.settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        return true;
    }
};
