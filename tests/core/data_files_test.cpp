/*
 * Tests the data-file layer: the 17-byte software record that holds the passwords, opening and
 * saving the 1057-byte .rdat files (16-byte signature, 1024-byte image, record), and loading
 * Init.dat with a fallback to built-in defaults. Most tests work on globalState() under a
 * ScopedDoubles, which hands out queued answers to file dialogs and message boxes and records
 * every call and box shown. RecordingWorkbench lists the workbench calls an operation makes, in
 * order. A test seeds the state and queues a FileChoice or BoxAnswer. It then calls fileOpen,
 * fileSave, fileSaveAs, fileNew or loadStartupFile and compares the state, the bytes on disk, the
 * dialogs, the boxes and the workbench calls.
 */
#include "core/data_files.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "core/default_image.h"
#include "core/radio_image.h"
#include "support/recording_workbench.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// QVERIFY2 and QCOMPARE need a void function; a failure is recorded and returns from this helper
// only, so the calling test goes on with whatever was written.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An unopenable or missing file reads as an empty array, so a never-created Init.dat compares
// equal to the empty content of the "missing" start-up row.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// An image unlike the default one: VHF 134-176 MHz and a pattern in every byte.
ImageBytes sampleImage() {
    // The loop sets every one of the image::kSize bytes, wrapping mod 256: byte 40 gets 40*7+3 =
    // 283, stored as 27.
    ImageBytes image;
    for (int i = 0; i < image::kSize; ++i) image[i] = uint8_t(i * 7 + 3);
    // The model record is copied over the pattern at image::kModelRecord;
    // encodesSignatureImageAndRecord expects the band-code byte to read 2 afterwards, and opening
    // derives VHF 134-176 from it.
    const auto record = modelRecord(true, 2);
    std::copy(record.begin(), record.end(), image.begin() + image::kModelRecord);
    return image;
}

// Programming password "AB", new password "XYZ" pending.
SoftwareRecord sampleRecord() {
    SoftwareRecord record;
    // The 0xFF fill pads every unused password position; bytes 0-5 hold the programming password,
    // 6-11 the new one and 12 the pending flag, where 0x55 means pending, as the encode and decode
    // rows show.
    record.fill(0xFF);
    record[0] = 'A';
    record[1] = 'B';
    record[6] = 'X';
    record[7] = 'Y';
    record[8] = 'Z';
    record[12] = 0x55;
    // Byte 16 lies outside the 16 bytes that saveSoftwareData rewrites, so this marker survives
    // encoding and shows up at file offset 1040 + 16 = 1056.
    record[16] = 0x42;
    return record;
}

// 16 signature bytes, the 1024-byte image and the 17-byte record make data_file::kDataFileSize,
// 1057 bytes.
QByteArray sampleFileBytes() { return encodeDataFile(sampleImage(), sampleRecord()); }

// An effective uid of 0 bypasses permission bits, so the rows that rely on a locked file or folder
// are skipped under root.
bool runningAsRoot() { return ::geteuid() == 0; }

}  // namespace

// Round-trips the software record through saveSoftwareData and analyseSoftwareData on a local
// GlobalState, plus one decode through the workbench on the global state.
class SoftwareRecordTest : public QObject {
    Q_OBJECT
private slots:
    void encodes_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QByteArray>("bytes");  // the 16 rewritten bytes
        QTest::addColumn<QString>("readBack");  // the programming password decoded again
        // Short passwords are padded with 0xFF to six bytes, and the flag byte stays 0xFF when
        // nothing is pending.
        QTest::newRow("AB") << "AB"
                            << "" << false
                            << QByteArray::fromHex("4142FFFFFFFF FFFFFFFFFFFF FF FFFFFF") << "AB";
        // Both passwords are cut to six bytes, so "ABCDEFGH" is stored as 414243444546; the new
        // password is written even when not pending, with the flag left at 0xFF.
        QTest::newRow("8 characters keep 6")
            << "ABCDEFGH"
            << "12345678" << false << QByteArray::fromHex("414243444546 313233343536 FF FFFFFF")
            << "ABCDEF";
        // Only a pending new password sets byte 12 to 0x55; an empty programming password is six
        // 0xFF bytes and reads back empty.
        QTest::newRow("new password pending")
            << ""
            << "abc" << true << QByteArray::fromHex("FFFFFFFFFFFF 616263FFFFFF 55 FFFFFF") << "";
        // A character outside Latin-1 is stored as '?' (0x3F), so "A中B" becomes 41 3F 42 and reads
        // back as "A?B".
        QTest::newRow("no single-byte code")
            << "A中B"
            << "" << false << QByteArray::fromHex("413F42FFFFFF FFFFFFFFFFFF FF FFFFFF") << "A?B";
        // A Latin-1 character is stored as its one-byte code: é is 0xE9 and survives the round
        // trip.
        QTest::newRow("Latin-1 letter")
            << "é1"
            << "" << false << QByteArray::fromHex("E931FFFFFFFF FFFFFFFFFFFF FF FFFFFF") << "é1";
        // 0xFF ends a password, so the character of that code cannot be kept either.
        QTest::newRow("y with diaeresis")
            << "aÿb"
            << "" << false << QByteArray::fromHex("613F62FFFFFF FFFFFFFFFFFF FF FFFFFF") << "a?b";
    }
    void encodes() {
        GlobalState state;
        // Bytes 0-15 start at 0x00 so the compare proves each one is rewritten, padding and bytes
        // 13-15 included; byte 16 starts at 0x5A to prove it is left alone.
        state.SoftwareData.fill(0x00);
        state.SoftwareData[16] = 0x5A;
        QFETCH(QString, password);
        state.ProgramPassword = password;
        QFETCH(QString, newPassword);
        state.NewPassword = newPassword;
        QFETCH(bool, pending);
        state.NewPasswordPending = pending;
        saveSoftwareData(state);

        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(state.SoftwareData.data()), 16), bytes);
        QCOMPARE(int(state.SoftwareData[16]), 0x5A);  // the last byte is kept

        // Decoding the bytes just written checks the round trip; readBack holds the cut or
        // substituted password, not the input.
        analyseSoftwareData(state);
        QFETCH(QString, readBack);
        QCOMPARE(state.ProgramPassword, readBack);
    }

    void decodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<bool>("pending");
        // Decoding stops at the first 0xFF in each six-byte field: 41 FF 42 gives "A", and a field
        // that opens with FF gives an empty password even though bytes follow.
        QTest::newRow("stops at the first 0xFF")
            << QByteArray::fromHex("41FF42434445 FF3132333435 55 FFFFFF 00") << "A"
            << "" << true;
        QTest::newRow("six characters each")
            << QByteArray::fromHex("414243444546 474849505152 FF FFFFFF FF") << "ABCDEF"
            << "GHIPQR" << false;
        // Any flag value other than 0x55, here 0x54, decodes as not pending.
        QTest::newRow("pending only with 0x55")
            << QByteArray::fromHex("FFFFFFFFFFFF FFFFFFFFFFFF 54 FFFFFF FF") << ""
            << "" << false;
        // Bytes are decoded as Latin-1, so E9 FC becomes "éü".
        QTest::newRow("Latin-1 bytes")
            << QByteArray::fromHex("E9FCFFFFFFFF FFFFFFFFFFFF FF FFFFFF FF") << "éü"
            << "" << false;
    }
    void decodes() {
        QFETCH(QByteArray, bytes);
        GlobalState state;
        // The state starts with a password and a pending flag, so every row proves that
        // analyseSoftwareData overwrites them rather than keeping old values.
        state.ProgramPassword = QStringLiteral("old");
        state.NewPasswordPending = true;
        // All 17 row bytes are copied over SoftwareData, including the final byte that decoding
        // does not read.
        std::copy(bytes.begin(), bytes.end(), state.SoftwareData.begin());
        analyseSoftwareData(state);
        QFETCH(QString, password);
        QCOMPARE(state.ProgramPassword, password);
        QFETCH(QString, newPassword);
        QCOMPARE(state.NewPassword, newPassword);
        QFETCH(bool, pending);
        QCOMPARE(state.NewPasswordPending, pending);
    }

    // The headless main window decodes the application's record.
    void headlessWorkbenchDecodes() {
        ScopedDoubles doubles;
        globalState().SoftwareData = sampleRecord();
        // The workbench decodes globalState(), so seeding the global record is enough; the
        // expected values follow sampleRecord's layout.
        workbench().AnalyseSoftwareData();
        QCOMPARE(globalState().ProgramPassword, QStringLiteral("AB"));
        QCOMPARE(globalState().NewPassword, QStringLiteral("XYZ"));
        QVERIFY(globalState().NewPasswordPending);
    }
};
KORVA_TEST(SoftwareRecordTest);

// Opening runs in this order: the file dialog, the overwrite question, the read and check of the
// file, then the load into the state and the workbench refresh. Each test stops it at a different
// step.
class DataFileOpenTest : public QObject {
    Q_OBJECT
private slots:
    void encodesSignatureImageAndRecord() {
        const QByteArray bytes = sampleFileBytes();
        // 1040 is 16 + 1024, where the record's first byte 'A' sits; 1056 is record byte 16, 0x42.
        QCOMPARE(bytes.size(), data_file::kDataFileSize);
        QCOMPARE(bytes.left(16), QByteArray("KORVA-77Ver1.0.2"));
        QCOMPARE(uint8_t(bytes[16 + image::kBandCode]), uint8_t(2));
        QCOMPARE(uint8_t(bytes[1040]), uint8_t('A'));
        QCOMPARE(uint8_t(bytes[1056]), uint8_t(0x42));
    }

    void opensAndLoads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("this version") << sampleFileBytes();
        // Only "KORVA-77" in the signature is checked, not the version after it, and bytes beyond
        // 1057 are ignored.
        QTest::newRow("other version")
            << QByteArray("KORVA-77Ver9.9.9") + sampleFileBytes().mid(16);
        QTest::newRow("longer file") << sampleFileBytes() + QByteArray(40, 'x');
    }
    void opensAndLoads() {
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        const QString path = dir.filePath("radio.rdat");
        QFETCH(QByteArray, bytes);
        writeFile(path, bytes);
        GlobalState& state = globalState();
        state.EnglishMode = true;
        // Only the dialog answer is queued; with no box answer queued the overwrite question lets
        // the open go ahead, as the passing fileOpen shows.
        doubles.files.answers << FileChoice{path, "radio.rdat"};

        QVERIFY(fileOpen(state));

        QCOMPARE(doubles.files.calls.size(), 1);
        // The open dialog's mode string is "OPEN" in capitals, while both save operations use
        // "Save".
        QCOMPARE(doubles.files.calls[0].mode, QStringLiteral("OPEN"));
        QCOMPARE(doubles.files.calls[0].title, QStringLiteral("Open"));
        QCOMPARE(doubles.files.calls[0].initialName, QString());
        QCOMPARE(doubles.messages.shown.size(), 1);
        QCOMPARE(doubles.messages.shown[0].title, QStringLiteral("KORVA-77"));
        QCOMPARE(doubles.messages.shown[0].text,
                 QStringLiteral("Do you want to cover current data?"));
        QCOMPARE(doubles.messages.shown[0].icon, BoxIcon::Warning);
        QCOMPARE(doubles.messages.shown[0].buttons, BoxButtons::OkCancel);

        // The image and record are taken as they are; band and passwords are then derived from
        // them.
        QVERIFY(state.RadioImage == sampleImage());
        QVERIFY(state.SoftwareData == sampleRecord());
        QCOMPARE(state.CurrentFilePath, path);
        QCOMPARE(state.CurrentFileName, QStringLiteral("radio.rdat"));
        QCOMPARE(state.BandName, QStringLiteral("VHF"));
        QCOMPARE(state.BandLowerMHz, 134);
        QCOMPARE(state.BandUpperMHz, 176);
        QCOMPARE(state.ProgramPassword, QStringLiteral("AB"));
        QCOMPARE(state.NewPassword, QStringLiteral("XYZ"));
        // On the global state the derivations go through the workbench: FreshData first, then
        // AnalyseModel and AnalyseSoftwareData, then the channel page is reopened.
        QCOMPARE(bench.calls,
                 QStringList({"FreshData", "AnalyseModel", "AnalyseSoftwareData", "reopenChannelPage"}));
    }

    void refusesForeignAndShortFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("english");
        // A changed model digit or a lower-case name is refused, so the signature compare is
        // case-sensitive.
        QTest::newRow("foreign") << QByteArray("KORVA-78Ver1.0.2") + sampleFileBytes().mid(16)
                                 << true;
        QTest::newRow("foreign, Chinese")
            << QByteArray("korva-77Ver1.0.2") + sampleFileBytes().mid(16) << false;
        // Any file shorter than 1057 bytes is refused, down to an empty one: 1056 bytes lack the
        // last record byte, 1040 the whole record, 16 the image as well.
        QTest::newRow("one byte short") << sampleFileBytes().left(1056) << true;
        QTest::newRow("record missing, Chinese") << sampleFileBytes().left(1040) << false;
        QTest::newRow("signature only") << sampleFileBytes().left(16) << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void refusesForeignAndShortFiles() {
        QFETCH(bool, english);
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        const QString path = dir.filePath("other.rdat");
        QFETCH(QByteArray, bytes);
        writeFile(path, bytes);
        GlobalState& state = globalState();
        state.EnglishMode = english;
        state.RadioImage = defaultImage();
        state.SoftwareData = defaultSoftwareRecord();
        state.CurrentFilePath = QStringLiteral("/data/previous.rdat");
        state.CurrentFileName = QStringLiteral("previous.rdat");
        // The copy taken before the call is what the unchanged fields are compared with
        // afterwards.
        const GlobalState before = state;
        doubles.files.answers << FileChoice{path, "other.rdat"};

        QVERIFY(!fileOpen(state));

        QCOMPARE(doubles.files.calls[0].title,
                 english ? QStringLiteral("Open") : QStringLiteral("打开"));
        QCOMPARE(doubles.messages.shown.size(), 2);  // the question, then the refusal
        QCOMPARE(doubles.messages.shown[0].text,
                 english ? QStringLiteral("Do you want to cover current data?")
                         : QStringLiteral("覆盖当前数据？"));
        const ShownBox& box = doubles.messages.shown[1];
        QCOMPARE(box.title, english ? QStringLiteral("Error") : QStringLiteral("错误"));
        // The second line names the file and why it is refused.
        const QStringList lines = box.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        // The first line ends in a full-width exclamation mark in both languages.
        QCOMPARE(lines[0], english ? QStringLiteral("Error file！") : QStringLiteral("错误的文件！"));
        // After "other.rdat: " the reason must name either the signature text or the expected
        // size, 1057, depending on which check refused the file.
        QVERIFY2(lines[1].startsWith(QStringLiteral("other.rdat: ")), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(english ? QStringLiteral("KORVA-77") : QStringLiteral("KORVA-77"))
                     || lines[1].contains(QString::number(data_file::kDataFileSize)),
                 qPrintable(lines[1]));
        QCOMPARE(box.icon, BoxIcon::Error);
        QCOMPARE(box.buttons, BoxButtons::Ok);
        QVERIFY(state.RadioImage == before.RadioImage);
        QVERIFY(state.SoftwareData == before.SoftwareData);
        QCOMPARE(state.CurrentFilePath, before.CurrentFilePath);
        QCOMPARE(state.CurrentFileName, before.CurrentFileName);
        // A refused file causes no workbench call, so nothing is refreshed.
        QVERIFY(bench.calls.isEmpty());
    }

    void cancelledOrDeclinedChangesNothing_data() {
        QTest::addColumn<bool>("dialogCancelled");
        QTest::newRow("dialog cancelled") << true;
        QTest::newRow("question declined") << false;
    }
    void cancelledOrDeclinedChangesNothing() {
        QFETCH(bool, dialogCancelled);
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        const QString path = dir.filePath("radio.rdat");
        writeFile(path, sampleFileBytes());
        GlobalState& state = globalState();
        state.CurrentFileName = QStringLiteral("previous.rdat");
        // With no dialog answer queued the dialog counts as cancelled and the question never
        // appears; the queued Cancel is used only by the question.
        if (!dialogCancelled) doubles.files.answers << FileChoice{path, "radio.rdat"};
        doubles.messages.answers << BoxAnswer::Cancel;

        QVERIFY(!fileOpen(state));

        QCOMPARE(doubles.messages.shown.size(), dialogCancelled ? 0 : 1);
        // The global image still equals a value-initialised ImageBytes and the path is still
        // empty, as at the start of the test.
        QVERIFY(state.RadioImage == ImageBytes{});
        QCOMPARE(state.CurrentFilePath, QString());
        QCOMPARE(state.CurrentFileName, QStringLiteral("previous.rdat"));
        QVERIFY(bench.calls.isEmpty());
    }

    void unreadableFileIsReported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("needsNonRoot");
        QTest::newRow("missing") << "gone.rdat" << false;
        QTest::newRow("a folder") << "folder.rdat" << false;
        QTest::newRow("no read permission") << "locked.rdat" << true;
    }
    void unreadableFileIsReported() {
        QFETCH(QString, name);
        QFETCH(bool, needsNonRoot);
        if (needsNonRoot && runningAsRoot()) QSKIP("file permissions do not bind root");
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder.rdat");
        const QString locked = dir.filePath("locked.rdat");
        writeFile(locked, sampleFileBytes());
        // With only WriteOwner left the file still exists as a regular file but cannot be read,
        // unlike the missing and folder rows.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        const QString path = dir.filePath(name);
        GlobalState& state = globalState();
        state.EnglishMode = true;
        doubles.files.answers << FileChoice{path, name};

        QVERIFY(!fileOpen(state));

        // The question comes first, so the read failure is the second box; its text is the path, a
        // colon, a newline and the system's reason, not the signature-refusal format.
        QCOMPARE(doubles.messages.shown.size(), 2);
        const ShownBox& box = doubles.messages.shown[1];
        QCOMPARE(box.icon, BoxIcon::Error);
        QVERIFY2(box.text.startsWith("Cannot open the file " + path + ":\n"), qPrintable(box.text));
        QVERIFY2(box.text.size() > QString("Cannot open the file " + path + ":\n").size(),
                 "the system's reason is missing");
        QVERIFY(state.RadioImage == ImageBytes{});
        QCOMPARE(state.CurrentFilePath, QString());
        // "new.rdat" is the name the fresh global state starts with.
        QCOMPARE(state.CurrentFileName, QStringLiteral("new.rdat"));
        QVERIFY(bench.calls.isEmpty());
    }

    // Opening a file does not apply the band extension: only a read from the radio does.
    void openShowsNominalUpperLimit() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        ImageBytes image = defaultImage();
        // The set band-extension byte must not raise the limit: the working upper limit, 520
        // before the call, is back at the nominal 480 after opening.
        image[option::kBandExtension] = 1;
        const QString path = dir.filePath("ext.rdat");
        writeFile(path, encodeDataFile(image, defaultSoftwareRecord()));
        globalState().WorkingUpperMHz = 520;
        doubles.files.answers << FileChoice{path, "ext.rdat"};
        QVERIFY(fileOpen(globalState()));
        QCOMPARE(globalState().BandLowerMHz, 400);
        QCOMPARE(globalState().WorkingUpperMHz, 480);
    }

    // On a state of its own the operation derives band and passwords itself.
    void openOnOwnState() {
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        const QString path = dir.filePath("radio.rdat");
        writeFile(path, sampleFileBytes());
        doubles.files.answers << FileChoice{path, "radio.rdat"};
        // On a separate state the workbench only gets FreshData and reopenChannelPage, band and
        // passwords are derived on that state directly, and the global band stays empty.
        GlobalState state;
        QVERIFY(fileOpen(state));
        QCOMPARE(state.BandName, QStringLiteral("VHF"));
        QCOMPARE(state.ProgramPassword, QStringLiteral("AB"));
        QCOMPARE(bench.calls, QStringList({"FreshData", "reopenChannelPage"}));
        QVERIFY(globalState().BandName.isEmpty());
    }
};
KORVA_TEST(DataFileOpenTest);

// Save writes to CurrentFilePath when it is set and otherwise opens a dialog; a successful write
// adopts the chosen path and name, while a cancel or failure keeps the previous ones.
class DataFileSaveTest : public QObject {
    Q_OBJECT
private slots:
    // After start-up there is no path: Save asks, offering "new.rdat", and a second Save
    // writes silently to the same file.
    void firstSaveAsksThenWritesSilently() {
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        const QString path = dir.filePath("mine.rdat");
        GlobalState& state = globalState();
        state.EnglishMode = true;
        state.RadioImage = sampleImage();
        state.SoftwareData = sampleRecord();
        // Save re-encodes the record from the decoded passwords, so they are decoded first;
        // otherwise the written record would hold empty passwords and differ from sampleFileBytes.
        analyseSoftwareData(state);
        doubles.files.answers << FileChoice{path, "mine.rdat"};

        QVERIFY(fileSave(state));
        QCOMPARE(doubles.files.calls.size(), 1);
        QCOMPARE(doubles.files.calls[0].mode, QStringLiteral("Save"));
        QCOMPARE(doubles.files.calls[0].title, QStringLiteral("Save"));
        QCOMPARE(doubles.files.calls[0].initialName, QStringLiteral("new.rdat"));
        QCOMPARE(state.CurrentFilePath, path);
        QCOMPARE(state.CurrentFileName, QStringLiteral("mine.rdat"));
        QCOMPARE(readFile(path), sampleFileBytes());

        // Image byte 100 sits at file offset 116; the second Save must write it to the same file
        // without a second dialog or any box.
        state.RadioImage[100] = 0x00;
        QVERIFY(fileSave(state));
        QCOMPARE(doubles.files.calls.size(), 1);
        QCOMPARE(uint8_t(readFile(path).at(16 + 100)), uint8_t(0x00));
        QVERIFY(doubles.messages.shown.isEmpty());
    }

    void saveDialogTitles_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initialName");
        QTest::newRow("Save, English") << true << false << "Save"
                                       << "new.rdat";
        QTest::newRow("Save, Chinese") << false << false << "保存"
                                       << "new.rdat";
        // Save As shows the title "另存为" even in English mode and offers no initial name, while
        // Save offers "new.rdat".
        QTest::newRow("Save As, English") << true << true << "另存为"
                                          << "";
        QTest::newRow("Save As, Chinese") << false << true << "另存为"
                                          << "";
    }
    void saveDialogTitles() {
        ScopedDoubles doubles;
        QFETCH(bool, english);
        globalState().EnglishMode = english;
        QFETCH(bool, saveAs);
        // No dialog answer is queued, so both operations see a cancelled dialog and return false.
        QVERIFY(!(saveAs ? fileSaveAs(globalState()) : fileSave(globalState())));
        QCOMPARE(doubles.files.calls.size(), 1);
        QCOMPARE(doubles.files.calls[0].mode, QStringLiteral("Save"));
        QFETCH(QString, title);
        QCOMPARE(doubles.files.calls[0].title, title);
        QFETCH(QString, initialName);
        QCOMPARE(doubles.files.calls[0].initialName, initialName);
        // A cancelled dialog is no error and changes neither path nor name.
        QVERIFY(doubles.messages.shown.isEmpty());
        QCOMPARE(globalState().CurrentFilePath, QString());
        QCOMPARE(globalState().CurrentFileName, QStringLiteral("new.rdat"));
    }

    // Save commits the grid's open edit and encodes the passwords before writing.
    void saveCommitsPendingEditAndRecord() {
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        // pendingEdit sets image byte 16 to 0x12 during the save; FreshData is the only workbench
        // call recorded, and the byte must reach file offset 32.
        bench.pendingEdit = [] { globalState().RadioImage[16] = 0x12; };
        QTemporaryDir dir;
        GlobalState& state = globalState();
        state.RadioImage = defaultImage();
        state.SoftwareData = defaultSoftwareRecord();
        state.ProgramPassword = QStringLiteral("AB");
        state.CurrentFilePath = dir.filePath("a.rdat");
        QVERIFY(fileSave(state));
        const QByteArray bytes = readFile(state.CurrentFilePath);
        QCOMPARE(uint8_t(bytes.at(16 + 16)), uint8_t(0x12));
        // "AB" is encoded at the record's start, file offset 1040, as 41 42 followed by four 0xFF
        // bytes.
        QCOMPARE(bytes.mid(1040, 6), QByteArray::fromHex("4142FFFFFFFF"));
        QCOMPARE(bench.calls, QStringList{"FreshData"});
    }

    // An existing longer file ends up exactly 1057 bytes long.
    void saveReplacesLongerFile() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        const QString path = dir.filePath("long.rdat");
        // The 5000-byte file must be cut down to exactly the 1057 sample bytes, with no tail of
        // 'z' left.
        writeFile(path, QByteArray(5000, 'z'));
        globalState().RadioImage = sampleImage();
        globalState().SoftwareData = sampleRecord();
        analyseSoftwareData(globalState());
        globalState().CurrentFilePath = path;
        QVERIFY(fileSave(globalState()));
        QCOMPARE(readFile(path), sampleFileBytes());
    }

    // A cancelled Save As keeps the previous path: the next Save writes to the old file.
    void saveAsCancelledKeepsPath() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        const QString path = dir.filePath("old.rdat");
        GlobalState& state = globalState();
        state.CurrentFilePath = path;
        state.CurrentFileName = QStringLiteral("old.rdat");
        // With nothing queued Save As is cancelled; the Save that follows needs no dialog, so one
        // dialog call is recorded in all.
        QVERIFY(!fileSaveAs(state));
        QCOMPARE(state.CurrentFilePath, path);
        QCOMPARE(state.CurrentFileName, QStringLiteral("old.rdat"));
        QVERIFY(fileSave(state));
        QCOMPARE(doubles.files.calls.size(), 1);
        QCOMPARE(readFile(path).size(), data_file::kDataFileSize);
    }

    void saveAsAdoptsNewPath() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        GlobalState& state = globalState();
        state.CurrentFilePath = dir.filePath("old.rdat");
        state.CurrentFileName = QStringLiteral("old.rdat");
        doubles.files.answers << FileChoice{dir.filePath("copy.rdat"), "copy.rdat"};
        QVERIFY(fileSaveAs(state));
        QCOMPARE(state.CurrentFilePath, dir.filePath("copy.rdat"));
        QCOMPARE(state.CurrentFileName, QStringLiteral("copy.rdat"));
        QVERIFY(QFile::exists(dir.filePath("copy.rdat")));
        // Save As writes only the new file; old.rdat, never created, still does not exist.
        QVERIFY(!QFile::exists(dir.filePath("old.rdat")));
    }

    // A file that cannot be written is reported with its path and the system's reason; the
    // path and name in force before, and whatever file was there, stay as they were.
    void failedSaveKeepsPathAndFile_data() {
        QTest::addColumn<QString>("operation");  // "save", "first save", "save as"
        QTest::addColumn<QString>("target");     // relative to the temporary folder
        QTest::addColumn<bool>("needsNonRoot");
        QTest::newRow("save, missing folder") << "save"
                                              << "missing/x.rdat" << false;
        QTest::newRow("first save, missing folder") << "first save"
                                                    << "missing/x.rdat" << false;
        QTest::newRow("save as, missing folder") << "save as"
                                                 << "missing/x.rdat" << false;
        QTest::newRow("save as, a folder") << "save as"
                                           << "folder" << false;
        QTest::newRow("save, read-only file") << "save"
                                              << "readonly.rdat" << true;
        QTest::newRow("save as, read-only folder") << "save as"
                                                   << "shut/x.rdat" << true;
    }
    void failedSaveKeepsPathAndFile() {
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(bool, needsNonRoot);
        if (needsNonRoot && runningAsRoot()) QSKIP("file permissions do not bind root");
        ScopedDoubles doubles;
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("folder");
        QDir(dir.path()).mkdir("shut");
        const QByteArray oldContent("previous content");
        // The files are written before the permissions are narrowed below.
        writeFile(dir.filePath("shut/x.rdat"), oldContent);
        writeFile(dir.filePath("readonly.rdat"), oldContent);
        writeFile(dir.filePath("old.rdat"), oldContent);
        // readonly.rdat keeps only owner read, and shut loses write, so no entry in it can be
        // created, removed or renamed.
        QFile::setPermissions(dir.filePath("readonly.rdat"), QFileDevice::ReadOwner);
        QFile::setPermissions(dir.filePath("shut"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Open the folder again whatever the outcome, so that it can be removed.
        const auto reopen = qScopeGuard([&dir] {
            QFile::setPermissions(dir.filePath("shut"), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
        });

        const QString path = dir.filePath(target);
        GlobalState& state = globalState();
        state.EnglishMode = true;
        state.RadioImage = sampleImage();
        // "save" already points at the target, "first save" has no path and asks, "save as" keeps
        // old.rdat and asks; the queued FileChoice is used only when a dialog opens.
        QString previousPath = dir.filePath("old.rdat");
        QString previousName = QStringLiteral("old.rdat");
        if (operation == "save") {
            previousPath = path;
            previousName = QStringLiteral("x.rdat");
        } else if (operation == "first save") {
            previousPath.clear();
            previousName = QStringLiteral("new.rdat");
        }
        state.CurrentFilePath = previousPath;
        state.CurrentFileName = previousName;
        doubles.files.answers << FileChoice{path, QFileInfo(path).fileName()};

        QVERIFY(!(operation == "save as" ? fileSaveAs(state) : fileSave(state)));

        QCOMPARE(doubles.messages.shown.size(), 1);
        const ShownBox& box = doubles.messages.shown[0];
        QCOMPARE(box.title, QStringLiteral("KORVA-77"));
        QCOMPARE(box.icon, BoxIcon::Error);
        const QString lead = "Cannot save the file " + path + ":\n";
        QVERIFY2(box.text.startsWith(lead) && box.text.size() > lead.size(), qPrintable(box.text));
        QCOMPARE(state.CurrentFilePath, previousPath);
        QCOMPARE(state.CurrentFileName, previousName);
        // A failed write must leave old.rdat alone and must not truncate an existing target such
        // as readonly.rdat or shut/x.rdat; the folder target is no file and is skipped.
        QCOMPARE(readFile(dir.filePath("old.rdat")), oldContent);
        if (QFileInfo(path).isFile()) QCOMPARE(readFile(path), oldContent);
    }

    void failedSaveInChinese() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        globalState().CurrentFilePath = dir.filePath("missing/x.rdat");
        // EnglishMode is not set, so the box is in Chinese; value(0) yields an empty string when
        // no box was shown, so the check fails instead of indexing past the end.
        QVERIFY(!fileSave(globalState()));
        QVERIFY(doubles.messages.texts().value(0).startsWith("无法保存文件 " +
                                                             dir.filePath("missing/x.rdat")));
    }
};
KORVA_TEST(DataFileSaveTest);

// Init.dat in AppFolder holds the image and record without the 16-byte signature; loadStartupFile
// falls back to the built-in defaults when the file is missing or short.
class StartupFileTest : public QObject {
    Q_OBJECT
private slots:
    void loadsOrFallsBack_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("loaded");
        // mid(16) drops the signature and leaves 1041 bytes; the rows check that trailing bytes
        // are ignored and that 1040 bytes are too few.
        const QByteArray custom = encodeDataFile(sampleImage(), sampleRecord()).mid(16);
        QTest::newRow("valid") << custom << true << true;
        QTest::newRow("longer") << custom + "trailing" << true << true;
        // "missing" writes no file; its empty content matches what readFile returns for a file
        // that does not exist.
        QTest::newRow("missing") << QByteArray() << false << false;
        QTest::newRow("one byte short") << custom.left(1040) << true << false;
        QTest::newRow("empty") << QByteArray() << true << false;
    }
    void loadsOrFallsBack() {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        ScopedDoubles doubles;
        QTemporaryDir dir;
        QFETCH(bool, present);
        if (present) writeFile(dir.filePath("Init.dat"), content);
        GlobalState& state = globalState();
        state.EnglishMode = true;
        state.AppFolder = dir.path();

        // The result is true only when image and record come from the file.
        QCOMPARE(loadStartupFile(state), loaded);

        QVERIFY(state.RadioImage == (loaded ? sampleImage() : defaultImage()));
        QVERIFY(state.SoftwareData == (loaded ? sampleRecord() : defaultSoftwareRecord()));
        QCOMPARE(doubles.messages.shown.size(), loaded ? 0 : 1);
        if (!loaded) {
            const ShownBox& box = doubles.messages.shown[0];
            QCOMPARE(box.icon, BoxIcon::Error);
            QCOMPARE(box.title, QStringLiteral("KORVA-77"));
            QVERIFY2(box.text.contains(dir.filePath("Init.dat")), qPrintable(box.text));
            QVERIFY2(box.text.contains("built-in default"), qPrintable(box.text));
        }
        // The application never creates or writes the start-up file.
        QCOMPARE(readFile(dir.filePath("Init.dat")), content);
        QCOMPARE(QFile::exists(dir.filePath("Init.dat")), present);
    }

    void faultIsReportedOncePerRun() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        globalState().AppFolder = dir.path();
        QVERIFY(!loadStartupFile(globalState()));
        globalState().RadioImage.fill(0);
        // The second failure still puts the default image back over the zeroed one, but only the
        // first failure shows a box; its text is Chinese because EnglishMode is not set.
        QVERIFY(!loadStartupFile(globalState()));
        QVERIFY(globalState().RadioImage == defaultImage());
        QCOMPARE(doubles.messages.shown.size(), 1);
        QVERIFY(doubles.messages.texts()[0].startsWith("启动文件 "));
    }

    // The model change reloads the image only; the passwords stay.
    void imageOnlyKeepsTheRecord() {
        ScopedDoubles doubles;
        QTemporaryDir dir;
        writeFile(dir.filePath("Init.dat"), defaultInitFileBytes());
        globalState().AppFolder = dir.path();
        globalState().SoftwareData = sampleRecord();
        // With StartupParts::ImageOnly only the image is replaced; the record keeps sampleRecord.
        QVERIFY(loadStartupFile(globalState(), StartupParts::ImageOnly));
        QVERIFY(globalState().RadioImage == defaultImage());
        QVERIFY(globalState().SoftwareData == sampleRecord());
    }

    // File New reloads the start-up file but keeps the current file: a following Save
    // overwrites the last file without asking.
    void fileNewKeepsCurrentFile() {
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        QTemporaryDir dir;
        writeFile(dir.filePath("Init.dat"), defaultInitFileBytes());
        GlobalState& state = globalState();
        state.AppFolder = dir.path();
        state.RadioImage = sampleImage();
        state.SoftwareData = sampleRecord();
        state.ProgramPassword = QStringLiteral("AB");
        state.CurrentFilePath = dir.filePath("last.rdat");
        state.CurrentFileName = QStringLiteral("last.rdat");

        // fileNew reloads image and record from Init.dat and derives UHF 400-480 and an empty
        // password through the workbench, but keeps CurrentFilePath and CurrentFileName.
        fileNew(state);

        QVERIFY(state.RadioImage == defaultImage());
        QCOMPARE(state.BandName, QStringLiteral("UHF"));
        QCOMPARE(state.BandUpperMHz, 480);
        QCOMPARE(state.ProgramPassword, QString());
        QCOMPARE(state.CurrentFilePath, dir.filePath("last.rdat"));
        QCOMPARE(state.CurrentFileName, QStringLiteral("last.rdat"));
        QCOMPARE(bench.calls,
                 QStringList({"FreshData", "AnalyseModel", "AnalyseSoftwareData", "reopenChannelPage"}));

        // No dialog opens and no box shows; the file equals the encoded default image and record,
        // so the default record survives decoding and encoding unchanged.
        QVERIFY(fileSave(state));
        QVERIFY(doubles.files.calls.isEmpty());
        QCOMPARE(readFile(dir.filePath("last.rdat")),
                 encodeDataFile(defaultImage(), defaultSoftwareRecord()));
        QVERIFY(doubles.messages.shown.isEmpty());
    }
};
KORVA_TEST(StartupFileTest);

#include "data_files_test.moc"
