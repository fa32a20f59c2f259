/*
 * Shows the source channel in a disabled field and the target in a list of channels 1 to 16. Each
 * press of Copy copies the whole source channel onto the chosen target, and the dialog stays open.
 * target_ follows the list through its currentIndexChanged signal. After each copy the channel
 * grid is marked stale so that it redraws.
 */
#include "channels/ui/form_channel_copy.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "channels/channel_records.h"
#include "core/global_state.h"
#include "core/value_helpers.h"

namespace {
constexpr int kChannels = 16;
const CopyDialogTexts kTexts = {"FormChannelCopy", "Copy Channel", "信道复制",
                                "CommandCopy",     "C&opy",        "复制(&O)",
                                "&Close",          "关闭(&C)",     help_topic::kChannelCopy};
}  // namespace

FormChannelCopy::FormChannelCopy(int channel, QWidget* parent)
    : CopyDialog(kTexts, parent), channel_(channel), target_(channel) {
    // The label's text holds the source field and the target list in its two gaps.
    const QStringList parts =
        pick("Channel               To Channel", "信道                   到信道")
            .split(QRegularExpression(QStringLiteral("\\s{2,}")));
    // The text is split on runs of two or more spaces. value() yields an empty string when a
    // translation has fewer parts, rather than failing.
    LabelChannelCopy = new QLabel(parts.value(0), this);
    LabelChannelCopy->setObjectName(QStringLiteral("LabelChannelCopy"));
    LabelChannelCopyTo = new QLabel(parts.value(1), this);
    LabelChannelCopyTo->setObjectName(QStringLiteral("LabelChannelCopyTo"));

    TextChannelFrom = new QLineEdit(QString::number(channel), this);
    TextChannelFrom->setObjectName(QStringLiteral("TextChannelFrom"));
    TextChannelFrom->setEnabled(false);
    TextChannelFrom->setAlignment(Qt::AlignCenter);
    // The field is as wide as three digits plus 16 pixels.
    TextChannelFrom->setFixedWidth(
        TextChannelFrom->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);

    ComboChannelTo = new QComboBox(this);
    ComboChannelTo->setObjectName(QStringLiteral("ComboChannelTo"));
    ComboChannelTo->clear();
    for (int n = 1; n <= kChannels; ++n) ComboChannelTo->addItem(QString::number(n));
    // The list index is the channel minus one, so channel 5 selects index 4. Because this runs
    // before the connection below, target_ keeps the value set by the initializer.
    ComboChannelTo->setCurrentIndex(channel - 1);
    ComboChannelTo->setMaxVisibleItems(kChannels);
    connect(ComboChannelTo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { target_ = index + 1; });
    LabelChannelCopyTo->setBuddy(ComboChannelTo);

    CommandCopy = commandButton();
    connect(CommandCopy, &QPushButton::clicked, this, &FormChannelCopy::CommandCopyClick);

    auto* channels = new QHBoxLayout;
    channels->addWidget(LabelChannelCopy);
    channels->addWidget(TextChannelFrom);
    channels->addSpacing(12);
    channels->addWidget(LabelChannelCopyTo);
    channels->addWidget(ComboChannelTo);
    channels->addStretch(1);
    layOut(channels);
    ComboChannelTo->setFocus();
}

void FormChannelCopy::CommandCopyClick() {
    // Copying a channel onto itself does nothing and leaves the grid flag alone.
    if (target_ == channel_) return;
    GlobalState& state = globalState();
    // Because the dialog stays open, pressing Copy again after picking another target copies the
    // same source there as well.
    CopyChannel(state.RadioImage, channel_, target_);
    state.ChannelGridStale = true;
}
