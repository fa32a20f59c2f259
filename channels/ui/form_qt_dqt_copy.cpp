/*
 * Shows a modal dialog that copies a channel's decode tone into its encode tone, where the encode
 * tone can be edited first. The constructor fills an editable tone combo box, preselects the
 * decode text in it and gives it focus. eventFilter watches that combo box: it filters keys and
 * sends Enter and real focus loss to leaveEncode. leaveEncode rewrites the typed text into its
 * stored form, and after Enter it goes on to CommandOKClick. CommandOKClick writes the tone word
 * into the radio image and closes the dialog. The done_ flag stops any later focus event from
 * writing again.
 */
#include "channels/ui/form_qt_dqt_copy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "channels/channel_records.h"
#include "channels/tone_codes.h"
#include "channels/ui/channel_ui_support.h"
#include "core/global_state.h"
#include "core/value_helpers.h"

namespace {
const CopyDialogTexts kTexts = {"FormQtDqtCopy", "QT/DQT Copy", "亚音复制",
                                "CommandOK",     "&OK",         "确定(&O)",
                                "&Cancel",       "取消(&C)",    help_topic::kToneCopy};
}  // namespace

FormQtDqtCopy::FormQtDqtCopy(int channel, const QString& decodeText, QWidget* parent)
    : CopyDialog(kTexts, parent), channel_(channel) {
    const GlobalState& state = globalState();

    LabelDecode = new QLabel(pick("Decode", "接收亚音频"), this);
    LabelDecode->setObjectName(QStringLiteral("LabelDecode"));
    LabelEncode = new QLabel(pick("Encode", "发射亚音频"), this);
    LabelEncode->setObjectName(QStringLiteral("LabelEncode"));
    TextDecode = new QLineEdit(decodeText, this);
    TextDecode->setObjectName(QStringLiteral("TextDecode"));
    TextDecode->setEnabled(false);
    ComboEncode = new QComboBox(this);
    ComboEncode->setObjectName(QStringLiteral("ComboEncode"));
    channel_ui::makeToneBox(ComboEncode);
    ComboEncode->clear();
    ComboEncode->addItems(ToneList(state.EnglishMode, state.DecimalSeparator));
    // findText selects the matching list entry when there is one. setEditText then shows the
    // decode text even when it is not in the list, because the combo box is editable.
    const int index = ComboEncode->findText(decodeText);
    if (index >= 0) ComboEncode->setCurrentIndex(index);
    ComboEncode->setEditText(decodeText);
    ComboEncode->installEventFilter(this);
    LabelEncode->setBuddy(ComboEncode);
    // The size hint is taken after the tone list is filled, so it fits the widest tone, and both
    // fields get that same width.
    const int fieldWidth = ComboEncode->sizeHint().width();
    TextDecode->setMinimumWidth(fieldWidth);
    ComboEncode->setMinimumWidth(fieldWidth);

    CommandOK = commandButton();
    connect(CommandOK, &QPushButton::clicked, this, &FormQtDqtCopy::CommandOKClick);
    layOut(captionedRows({{LabelDecode, TextDecode}, {LabelEncode, ComboEncode}}));

    ComboEncode->setFocus();
    ComboEncode->lineEdit()->selectAll();
}

bool FormQtDqtCopy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboEncode) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (channel_ui::isEnterKey(key)) {
                enterPressed_ = true;
                leaveEncode();
                return true;
            }
            // Any other key is passed to the tone filter, and when the filter returns true the key
            // goes no further.
            return channel_ui::filterToneKey(ComboEncode->lineEdit(), key, ToneRules::CopyDialog);
        }
        // Focus that moves into the combo box's own drop-down list is not a real exit, so the text
        // is not rewritten while the user is picking from it.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            leaveEncode();
    }
    return QDialog::eventFilter(watched, event);
}

// Leaving the encode field shows the tone as it will be stored; Enter goes on to OK.
void FormQtDqtCopy::leaveEncode() {
    // After OK has written and closed, a focus-out event can still arrive; this check keeps it
    // from rewriting the text.
    if (done_) return;
    const ToneEntry entry = ToneWordFromText(ComboEncode->currentText(), NumberReading::Leading,
                                             globalState().DecimalSeparator, ToneRules::CopyDialog);
    ComboEncode->setEditText(entry.text);
    // Enter goes through this method, so the field shows the stored form before OK writes. A plain
    // focus loss only rewrites the text and does not close the dialog.
    if (enterPressed_) {
        enterPressed_ = false;
        CommandOKClick();
    }
}

void FormQtDqtCopy::CommandOKClick() {
    if (done_) return;
    GlobalState& state = globalState();
    const ToneEntry entry = ToneWordFromText(ComboEncode->currentText(), NumberReading::Leading,
                                             state.DecimalSeparator, ToneRules::CopyDialog);
    // channel_ counts from 1 and records count from 0, so channel 1 writes record 0.
    ChannelRecord(state.RadioImage, channel_ - 1).setEncodeTone(entry.word);
    // Marks the channel grid as out of date so that the new encode tone is shown in it.
    state.ChannelGridStale = true;
    done_ = true;
    accept();
}
