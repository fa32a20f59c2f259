/*
 * A dialog that lists how another image, read from the radio or loaded from a file, differs from
 * the working image, using the lines from compareImages. The radio constructor keeps the
 * identification's special-code answer, so that Load Radio Data can install both the image and
 * that answer. The file constructor names the sides "file" and "current" and hides the load
 * button. compareWithRadio and compareWithFile first obtain the other image and open the dialog
 * only when that succeeded.
 */
#include "safety/ui/form_compare.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data_file_faults.h"
#include "core/data_files.h"
#include "core/workbench.h"
#include "link/ui/form_process.h"
#include "platform/platform.h"
#include "safety/backup_store.h"
#include "safety/image_comparison.h"

FormCompare::FormCompare(const ImageBytes& radio, bool specialCode, QWidget* parent)
    : QDialog(parent), radio_(radio), specialCode_(specialCode) {
    build(pick("Compare With Radio", "与对讲机比较"), QString());
}

FormCompare::FormCompare(const ImageBytes& other, const QString& fileName, QWidget* parent)
    : QDialog(parent), radio_(other), specialCode_(false) {
    build(pick("Compare With File", "与文件比较") + QStringLiteral(" - ") + fileName, fileName);
}

void FormCompare::build(const QString& title, const QString& fileName) {
    const GlobalState& state = globalState();
    // An empty file name marks the radio comparison. This choice sets the side words, the text
    // shown when nothing differs, and the load button's visibility.
    const bool withFile = !fileName.isEmpty();
    setObjectName(QStringLiteral("FormCompare"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(title);

    ListDifferences = new QListWidget(this);
    ListDifferences->setObjectName(QStringLiteral("ListDifferences"));
    ListDifferences->setWordWrap(true);
    ListDifferences->setMinimumSize(560, 280);
    safety::ComparedSides sides;
    if (withFile) {
        sides.otherEnglish = "file";
        sides.otherChinese = "文件";
    }
    const QStringList lines = safety::compareImages(radio_, state.RadioImage, state.EnglishMode,
                                                    state.DecimalSeparator, sides);
    const QString same = withFile ? pick("The file holds the same data.", "文件中的数据与当前数据相同。")
                                  : safety::sameDataText(state.EnglishMode);
    // Equal images give an empty list, so a single sentence stands in its place; row 0 is selected
    // either way.
    ListDifferences->addItems(lines.isEmpty() ? QStringList{same} : lines);
    ListDifferences->setCurrentRow(0);

    CommandLoad = new QPushButton(pick("&Load Radio Data", "载入对讲机数据(&L)"), this);
    CommandLoad->setObjectName(QStringLiteral("CommandLoad"));
    // Nothing to load when the radio holds what the image holds; a file is opened, not
    // loaded, from here.
    CommandLoad->setEnabled(!lines.isEmpty());
    CommandLoad->setVisible(!withFile);
    CommandClose = new QPushButton(pick("&Close", "关闭(&C)"), this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    CommandClose->setDefault(true);
    connect(CommandLoad, &QPushButton::clicked, this, &FormCompare::loadRadioData);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandLoad);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListDifferences);
    layout->addLayout(buttons);
    ListDifferences->setFocus();
}

void FormCompare::loadRadioData() {
    GlobalState& state = globalState();
    // The previous image is handed to imageEdited, which makes the load a single undo step.
    const ImageBytes before = state.RadioImage;
    state.RadioImage = radio_;
    state.SpecialCodeAllowed = specialCode_;
    // The pages are refreshed, as after a completed read, before the edit is recorded.
    radiolink::refreshPagesAfterRead(state, workbench());
    workbench().imageEdited(
        {QStringLiteral("Load Radio Data"), QStringLiteral("载入对讲机数据"), before});
    accept();
}

namespace safety_ui {

void compareWithRadio(QWidget* parent) {
    // FreshData commits any typed edit before the comparison reads the working image.
    workbench().FreshData();
    ImageBytes radio{};
    bool special = true;
    {
        // Marks the transfer as a read before the serial window runs; readIntoScratch fills a
        // scratch image, not the working one.
        globalState().TransferIsRead = true;
        FormProcess process(parent);
        process.readIntoScratch();
        // A cancelled or failed read returns without any dialog. The block's scope ends the serial
        // window before the compare dialog opens.
        if (process.exec() != QDialog::Accepted) return;
        radio = process.link().scratchImage();
        special = process.link().scratchSpecialCode();
    }
    FormCompare dialog(radio, special, parent);
    dialog.exec();
}

void compareWithFile(QWidget* parent) {
    workbench().FreshData();
    const GlobalState& state = globalState();
    const FileChoice choice = platform::fileDialogs().choose(
        QString::fromLatin1(data_file::kOpenMode), pick("Compare With File", "与文件比较"),
        QString(), state.EnglishMode);
    if (choice.cancelled()) return;
    ImageBytes image{};
    SoftwareRecord record{};
    QString reason;
    // On an unreadable file, the path and the reason are shown and nothing is compared.
    if (!readDataFileImage(choice.path, image, record, reason)) {
        platform::messages().show(pick("Error", "错误"),
                                  pick("Error file！", "错误的文件！") + QLatin1Char('\n') +
                                      QStringLiteral("%1: %2").arg(choice.path, reason),
                                  BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    // Only the file's name, not its folder, goes into the title.
    FormCompare dialog(image, QFileInfo(choice.path).fileName(), parent);
    dialog.exec();
}
}  // namespace safety_ui
