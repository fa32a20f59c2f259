/*
 * Edits one channel's transmit frequency in the radio image, prefilled with its receive frequency.
 * The constructor builds the two captioned fields, with receive read-only. An event filter on the
 * transmit field turns Enter into OK and passes other keys to the frequency key filter. OK writes
 * the result into the channel's record, marks the channel grid stale and accepts.
 */
#include "channels/ui/form_frequency_copy.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "channels/channel_records.h"
#include "channels/ui/channel_ui_support.h"
#include "core/global_state.h"
#include "core/value_helpers.h"

namespace {
// The captions, button texts and help topic that CopyDialog uses to build the shared frame of this
// dialog.
const CopyDialogTexts kTexts = {"FormFrequencyCopy",
                                "Frequency Copy",
                                "频率复制",
                                "CommandOK",
                                "&OK",
                                "确定(&O)",
                                "&Cancel",
                                "取消(&C)",
                                help_topic::kFrequencyCopy};
}  // namespace

FormFrequencyCopy::FormFrequencyCopy(int channel, const QString& receiveText, QWidget* parent)
    : CopyDialog(kTexts, parent), channel_(channel) {
    LabelRxFreq = new QLabel(pick("Receive", "接收频率"), this);
    LabelRxFreq->setObjectName(QStringLiteral("LabelRxFreq"));
    LabelTxFreq = new QLabel(pick("Transmit", "发射频率"), this);
    LabelTxFreq->setObjectName(QStringLiteral("LabelTxFreq"));
    TextRxFreq = new QLineEdit(receiveText, this);
    TextRxFreq->setObjectName(QStringLiteral("TextRxFreq"));
    TextRxFreq->setEnabled(false);
    // Transmit starts as a copy of the receive text, so pressing OK without editing sets transmit
    // equal to receive.
    TextTxFreq = new QLineEdit(receiveText, this);
    TextTxFreq->setObjectName(QStringLiteral("TextTxFreq"));
    TextTxFreq->setMaxLength(9);
    TextTxFreq->installEventFilter(this);
    LabelTxFreq->setBuddy(TextTxFreq);
    // Both fields get the same minimum width: a sample frequency string plus 16 pixels, so they
    // line up.
    const int fieldWidth =
        TextTxFreq->fontMetrics().horizontalAdvance(QStringLiteral("888.888888")) + 16;
    TextRxFreq->setMinimumWidth(fieldWidth);
    TextTxFreq->setMinimumWidth(fieldWidth);

    CommandOK = commandButton();
    connect(CommandOK, &QPushButton::clicked, this, &FormFrequencyCopy::CommandOKClick);
    layOut(captionedRows({{LabelRxFreq, TextRxFreq}, {LabelTxFreq, TextTxFreq}}));

    // Selecting the prefilled text lets the first typed key replace it.
    TextTxFreq->setFocus();
    TextTxFreq->selectAll();
}

bool FormFrequencyCopy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextTxFreq && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (channel_ui::isEnterKey(key)) {
            CommandOKClick();
            return true;
        }
        // Returning the filter's result swallows the keys it rejects and lets the rest reach the
        // field.
        return channel_ui::filterFrequencyKey(TextTxFreq, key);
    }
    return QDialog::eventFilter(watched, event);
}

void FormFrequencyCopy::CommandOKClick() {
    GlobalState& state = globalState();
    const QString text = TextTxFreq->text();
    // channel_ counts from 1 and records from 0, so channel 1 is record 0.
    ChannelRecord channel(state.RadioImage, channel_ - 1);
    // Empty text erases only the transmit-frequency bytes; the rest of the record is left as it
    // is.
    if (text.isEmpty()) {
        // No transmit frequency; the encode tone stays as it is.
        for (int k = 0; k < record::kFrequencySize; ++k)
            channel.setByte(record::kTxFrequency + k, record::kErased);
    } else {
        // The entry is checked against WorkingUpperMHz and normalised, then shown back in the
        // field before it is stored at the record's transmit offset.
        const QString checked = NormaliseFrequencyText(
            CheckFrequencyEntry(text, state.WorkingUpperMHz, NumberReading::Leading, state,
                                QString::fromLatin1(kExecutableName)),
            state.DecimalSeparator);
        TextTxFreq->setText(checked);
        StoreFrequencyText(state.RadioImage, channel.offset() + record::kTxFrequency, checked,
                           state.DecimalSeparator);
    }
    // Marks the channel grid as no longer matching the image.
    state.ChannelGridStale = true;
    accept();
}
