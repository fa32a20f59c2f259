// The file dialogs of Qt behind the platform seam: a dialog asked to list the newest files
// first sorts its detail view by the time of the last change, newest on top.
#include <QAbstractButton>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "platform/qt/qt_file_dialogs.h"
#include "support/next_modal.h"
#include "support/test_registry.h"

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void newestFirst() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // By name the older file comes first.
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto& [name, age] :
             {std::pair{"a-older.rdat", 3600}, std::pair{"b-newer.rdat", 0}}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            QVERIFY(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
        }
        QString first;
        int sortColumn = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        onNextModal([&](QWidget* dialog) {
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (view) {
                sortColumn = view->header()->sortIndicatorSection();
                order = view->header()->sortIndicatorOrder();
                const auto top = [view] {
                    return view->model()->index(0, 0, view->rootIndex()).data().toString();
                };
                // The folder is read and sorted in the background.
                QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) == 2 &&
                                             top() == QLatin1String("b-newer.rdat"),
                                         5000);
                first = top();
            }
            static_cast<QFileDialog*>(dialog)->reject();
        });
        QtFileDialogs dialogs;
        FileDialogs::Request request;
        request.title = QStringLiteral("Open Backup");
        request.filter = QStringLiteral("Radio data file(*.rdat) (*.rdat)");
        request.initialPath = folder.path();
        request.newestFirst = true;
        QVERIFY(dialogs.chooseFile(request).cancelled());
        QCOMPARE(sortColumn, 3);
        QCOMPARE(order, Qt::DescendingOrder);
        QCOMPARE(first, QStringLiteral("b-newer.rdat"));
    }
};
KORVA_TEST(FileDialogTest);

#include "file_dialog_test.moc"
