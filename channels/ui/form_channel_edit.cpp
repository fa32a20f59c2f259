/*
 * Implements the modeless channel editor: a single shared window that shows every field of the
 * selected channel in the radio image and writes each change back as one named undo step.
 * AnalyseOneChannel refills all controls from the image while Refreshing is set, and every handler
 * that writes checks that flag, so filling the window writes nothing. Checkboxes and fixed lists
 * write at once through writeShown. Frequency and tone text is committed on Enter, on focus loss,
 * before another channel is shown, and on close. A 500 ms timer and activation events keep the
 * window in step with the global selected channel and ChannelEditStale, and writes set
 * ChannelGridStale for the grid.
 */
#include "channels/ui/form_channel_edit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "channels/channel_records.h"
#include "channels/tone_codes.h"
#include "channels/ui/channel_ui_support.h"
#include "core/global_state.h"
#include "core/radio_image.h"
#include "core/value_helpers.h"
#include "core/workbench.h"
#include "editing/edit_history.h"

// Holds the single editor. QPointer becomes null once the window is deleted on close, so open()
// then builds a new one.
QPointer<FormChannelEdit> FormChannelEdit::instance_;

namespace {

constexpr int kChannels = 16;
constexpr int kRefreshMs = 500;
// Converts twips to pixels at 15 twips per pixel, rounded to the nearest pixel: 7155 gives (7155 +
// 7) / 15 = 477, and 6390 gives 426.
constexpr int px(int twips) { return (twips + 7) / 15; }
constexpr int kWindowWidth = 7155;
constexpr int kWindowHeight = 6390;

GlobalState& state() { return globalState(); }

// One undo step of the editor, named by the field: "Channel 3 receive frequency".
ImageEditScope fieldStep(int channel, const char* english, const char* chinese) {
    // Each caller keeps the returned scope in a local for the whole of its write. The channel
    // number is the one-based number shown to the user.
    return ImageEditScope(QStringLiteral("Channel %1 %2").arg(channel).arg(QLatin1String(english)),
                          QStringLiteral("信道%1%2").arg(channel).arg(QString::fromUtf8(chinese)));
}

}  // namespace

FormChannelEdit::FormChannelEdit(QWidget* parent) : QWidget(parent) {
    // WA_DeleteOnClose makes closing delete the window. That clears instance_ and runs the
    // destructor, which resets ChannelEditOpen.
    setAttribute(Qt::WA_DeleteOnClose);
    state().ChannelEditOpen = true;
    buildControls();
    applyTexts();
    const QSize wanted = sizeHint();
    // The window is at least the fixed size converted from twips, and larger if the controls need
    // more room.
    resize(qMax(px(kWindowWidth), wanted.width()), qMax(px(kWindowHeight), wanted.height()));
    // The controls are filled before the timer starts, so shownChannel_ is already set at the
    // first tick.
    AnalyseOneChannel();
    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &FormChannelEdit::Timer1Timer);
    Timer1.start(kRefreshMs);
}

FormChannelEdit::~FormChannelEdit() {
    // Detaching first keeps controls that are destroyed later from calling focus-out commits or
    // handlers on a half-destroyed window. The MDI frame is a parent, not a child, so it is
    // detached separately.
    channel_ui::detachChildren(this);
    if (frame_) {
        frame_->removeEventFilter(this);
        QObject::disconnect(frame_, nullptr, this, nullptr);
    }
    state().ChannelEditOpen = false;
}

FormChannelEdit* FormChannelEdit::instance() { return instance_.data(); }

FormChannelEdit* FormChannelEdit::open() {
    // A second open reuses the window and refills it only when the global selection has moved to
    // another channel.
    if (!instance_)
        instance_ = new FormChannelEdit;
    else
        instance_->refreshIfOtherChannel();
    // PageWindowState is kept up to date by eventFilter and changeEvent, so the editor reopens in
    // the state it last had.
    channel_ui::showChildWindow(instance_, state().PageWindowState);
    return instance_;
}

void FormChannelEdit::followSelectedChannel() {
    if (instance_) instance_->refreshIfOtherChannel();
}

void FormChannelEdit::commitPendingEdits() {
    if (instance_) instance_->commitPending();
}

void FormChannelEdit::buildControls() {
    setObjectName(QStringLiteral("FormChannelEdit"));
    FrameChannel = new QGroupBox(this);
    FrameChannel->setObjectName(QStringLiteral("FrameChannel"));

    // Every control is a child of the group box, which the grid below lays out.
    auto label = [this](const char* name) {
        auto* widget = new QLabel(FrameChannel);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto combo = [this](const char* name, bool editable) {
        auto* box = new QComboBox(FrameChannel);
        box->setObjectName(QString::fromLatin1(name));
        // Only the two tone boxes are editable; makeToneBox keeps typed text out of their lists.
        if (editable) channel_ui::makeToneBox(box);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };
    auto field = [this](const char* name, int helpContext) {
        auto* edit = new QLineEdit(FrameChannel);
        edit->setObjectName(QString::fromLatin1(name));
        // Nine characters is also the length the frequency filter allows.
        edit->setMaxLength(9);
        edit->setProperty("helpContextId", helpContext);
        return edit;
    };
    auto check = [this](const char* name) {
        auto* box = new QCheckBox(FrameChannel);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };

    LabelChannel = label("LabelChannel");
    ComboChannel = combo("ComboChannel", false);
    for (int channel = 1; channel <= kChannels; ++channel)
        ComboChannel->addItem(QString::number(channel));
    LabelRxFreq = label("LabelRxFreq");
    TextRxFreq = field("TextRxFreq", 11);
    LabelTxFreq = label("LabelTxFreq");
    TextTxFreq = field("TextTxFreq", 12);
    LabelDecode = label("LabelDecode");
    ComboDecode = combo("ComboDecode", true);
    LabelEncode = label("LabelEncode");
    ComboEncode = combo("ComboEncode", true);
    LabelTxPower = label("LabelTxPower");
    ComboTxPower = combo("ComboTxPower", false);
    LabelSpace = label("LabelSpace");
    ComboSpace = combo("ComboSpace", false);
    LabelBusyLock = label("LabelBusyLock");
    ComboBusyLock = combo("ComboBusyLock", false);
    LabelScrambleType = label("LabelScrambleType");
    ComboScrambleType = combo("ComboScrambleType", false);
    CheckScanAdd = check("CheckScanAdd");
    CheckScramble = check("CheckScramble");
    CheckCompand = check("CheckCompand");

    // The lists are as wide as their longest entry in either field's font.
    for (QComboBox* box : {ComboDecode, ComboEncode}) box->setMinimumContentsLength(6);
    for (QComboBox* box :
         {ComboChannel, ComboTxPower, ComboSpace, ComboBusyLock, ComboScrambleType})
        box->setMinimumContentsLength(12);

    auto* grid = new QGridLayout(FrameChannel);
    // Column 1, which holds the controls, takes all the extra width.
    grid->setColumnStretch(1, 1);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {LabelChannel, ComboChannel},
        {LabelRxFreq, TextRxFreq},
        {LabelTxFreq, TextTxFreq},
        {LabelDecode, ComboDecode},
        {LabelEncode, ComboEncode},
        {LabelTxPower, ComboTxPower},
        {LabelSpace, ComboSpace},
        {LabelBusyLock, ComboBusyLock},
        {LabelScrambleType, ComboScrambleType},
    };
    int row = 0;
    for (const auto& [caption, control] : rows) {
        caption->setBuddy(control);
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    }
    auto* checks = new QHBoxLayout;
    checks->addWidget(CheckScanAdd);
    checks->addWidget(CheckScramble);
    checks->addWidget(CheckCompand);
    checks->addStretch(1);
    // The checkboxes share one row after the last caption and span both columns.
    grid->addLayout(checks, row, 0, 1, 2);

    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    // Neither button is auto-default, so Enter in a field is left to the event filter rather than
    // pressing a button.
    CommandHelp->setAutoDefault(false);
    CommandClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandHelp);
    buttons->addWidget(CommandClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FrameChannel);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Only the two frequency fields and the two tone boxes are filtered, for typed keys, Enter,
    // Escape, F1 and focus loss.
    for (QWidget* control :
         std::initializer_list<QWidget*>{TextRxFreq, TextTxFreq, ComboDecode, ComboEncode})
        control->installEventFilter(this);

    // activated fires only for a user's choice, not for setCurrentIndex during a refill. Choosing
    // here moves the global selection, and AnalyseOneChannel then commits pending typing and shows
    // the new channel.
    connect(ComboChannel, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (Refreshing) return;
        state().SelectedChannel = index + 1;
        AnalyseOneChannel();
    });
    connect(ComboDecode, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { chooseTone(ComboDecode, index); });
    connect(ComboEncode, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { chooseTone(ComboEncode, index); });

    // Each click writes its field of the shown channel; the grid redraws the fields it shows.
    connect(CheckScanAdd, &QCheckBox::clicked, this, [this] {
        // Passing true marks the grid stale. Compand and busy lock pass false, so their changes
        // leave the grid alone.
        writeShown(
            [this](ChannelRecord& channel) {
                channel.setScanAdd(CheckScanAdd->checkState() == Qt::Checked);
            },
            true, "scan add", "扫描添加");
    });
    connect(CheckScramble, &QCheckBox::clicked, this, [this] {
        writeShown(
            [this](ChannelRecord& channel) {
                channel.setScramble(CheckScramble->checkState() != Qt::Unchecked);
            },
            true, "scramble", "扰频");
    });
    connect(CheckCompand, &QCheckBox::clicked, this, [this] {
        writeShown(
            [this](ChannelRecord& channel) {
                channel.setCompand(CheckCompand->checkState() == Qt::Checked);
            },
            false, "compand", "压扩");
    });
    const auto activated = qOverload<int>(&QComboBox::activated);
    connect(ComboTxPower, activated, this, [this](int index) {
        // Any index other than 0 sets high power. The refill shows high power as index 1.
        writeShown([index](ChannelRecord& channel) { channel.setHighPower(index != 0); }, true,
                   "Tx power", "发射功率");
    });
    connect(ComboSpace, activated, this, [this](int index) {
        writeShown([index](ChannelRecord& channel) { channel.setWideSpacing(index != 0); }, true,
                   "channel spacing", "宽/窄带");
    });
    connect(ComboScrambleType, activated, this, [this](int index) {
        // The list index is stored as the scramble type, and the refill selects by the stored
        // value, so the list order must match the record's numbering.
        writeShown([index](ChannelRecord& channel) { channel.setScrambleType(index); }, true,
                   "scramble type", "扰频组别");
    });
    connect(ComboBusyLock, activated, this, [this](int index) {
        writeShown([index](ChannelRecord& channel) { channel.setBusyLock(index); }, false,
                   "busy channel lock-out", "繁忙锁定");
    });

    connect(CommandHelp, &QPushButton::clicked, this,
            [] { workbench().showHelpTopic(help_topic::kChannelEdit); });
    connect(CommandClose, &QPushButton::clicked, this, [this] {
        // The open flag is cleared before closing; closeEvent and the destructor clear it again.
        state().ChannelEditOpen = false;
        channel_ui::closeChildWindow(this);
    });
}

void FormChannelEdit::applyTexts() {
    setWindowTitle(pick("Channel Edit", "信道信息"));
    setProperty(kHelpTopicProperty, QLatin1String(help_topic::kChannelEdit));
    LabelChannel->setText(pick("Channel", "信道"));
    LabelRxFreq->setText(pick("Rx Frequency", "接收频率"));
    LabelTxFreq->setText(pick("Tx Frequency", "发射频率"));
    LabelDecode->setText(pick("CTCSS/DCS Decode", "CTCSS/DCS解码"));
    LabelEncode->setText(pick("CTCSS/DCS Encode", "CTCSS/DCS编码"));
    LabelTxPower->setText(pick("Tx Power", "发射功率"));
    LabelSpace->setText(pick("Channel Spacing", "宽/窄带"));
    LabelBusyLock->setText(pick("Busy Channel Lock-out", "繁忙锁定"));
    LabelScrambleType->setText(pick("Scramble Type", "扰频组别"));
    CheckScanAdd->setText(pick("Scan Add", "扫描添加"));
    CheckScramble->setText(pick("Scramble On", "扰频开启"));
    CheckCompand->setText(pick("Compand", "压扩"));
    CommandHelp->setText(pick("&Help", "帮助(&H)"));
    CommandClose->setText(pick("&Close", "关闭(&C)"));
}

// ---- Showing a channel ------------------------------------------------------------------

void FormChannelEdit::AnalyseOneChannel() {
    GlobalState& s = state();
    // qBound keeps the selection within 1..16: 0 shows channel 1, and 20 shows channel 16.
    const int channel = qBound(1, s.SelectedChannel, kChannels);
    // What the user typed and has not committed yet belongs to the channel on screen.
    // Before another channel replaces it, it is committed; when the same channel is only
    // shown afresh, the typing is kept as it is, to be committed when the user is done.
    struct Typing {
        QLineEdit* field;
        QString text;
        int cursor;
    };
    std::vector<Typing> typing;
    if (channel != shownChannel_) {
        // commitPending writes to shownChannel_, which still names the old channel here. It must
        // therefore run before shownChannel_ is reassigned below.
        commitPending();
    } else {
        for (QLineEdit* field :
             {TextRxFreq, TextTxFreq, ComboDecode->lineEdit(), ComboEncode->lineEdit()})
            if (field->isModified())
                typing.push_back({field, field->text(), field->cursorPosition()});
    }

    const bool english = s.EnglishMode;
    const QString& separator = s.DecimalSeparator;
    QWidget* focused = focusWidget();
    // The clears and setters below can emit signals. Each writing path returns early while this
    // flag is set.
    Refreshing = true;
    shownChannel_ = channel;
    const int c = channel - 1;

    ComboChannel->setCurrentIndex(c);
    // Everything is cleared and disabled first, so an empty channel shows blank, disabled
    // controls.
    TextRxFreq->clear();
    TextTxFreq->clear();
    TextTxFreq->setEnabled(false);
    for (QComboBox* box :
         {ComboDecode, ComboEncode, ComboTxPower, ComboSpace, ComboBusyLock, ComboScrambleType}) {
        box->clear();
        box->setEnabled(false);
    }
    for (QCheckBox* box : {CheckScanAdd, CheckScramble, CheckCompand}) {
        box->setChecked(false);
        box->setEnabled(false);
    }

    const int offset = ChannelRecordOffset(c);
    const QString receive = FrequencyText(s.RadioImage, offset + record::kRxFrequency, separator);
    // The receive frequency decides whether the channel exists. A channel whose receive frequency
    // does not read as a valid frequency is treated as empty.
    if (!FrequencyIsValid(receive, NumberReading::Leading, separator)) {
        // An empty channel is never in the scan list.
        ClearScanBit(s.RadioImage, channel);
    } else {
        // The record is built over the image at zero-based index c. Its setters are what the write
        // paths use to change the image.
        ChannelRecord record(s.RadioImage, c);
        TextRxFreq->setText(receive);
        TextTxFreq->setEnabled(true);
        for (QComboBox* box :
             {ComboDecode, ComboEncode, ComboTxPower, ComboSpace, ComboBusyLock, ComboScrambleType})
            box->setEnabled(true);
        for (QCheckBox* box : {CheckScanAdd, CheckScramble, CheckCompand}) box->setEnabled(true);
        ComboSpace->addItems(spacingList(english, separator));
        ComboBusyLock->addItems(busyLockList(english));
        ComboTxPower->addItems(powerList(english));
        ComboDecode->addItems(ToneList(english, separator));
        ComboScrambleType->addItems(numberList());

        const QString transmit =
            FrequencyText(s.RadioImage, offset + record::kTxFrequency, separator);
        // Without a valid transmit frequency the encode box stays disabled and empty, and no
        // encode tone is shown.
        if (!FrequencyIsValid(transmit, NumberReading::Locale, separator)) {
            ComboEncode->setEnabled(false);
        } else {
            TextTxFreq->setText(NormaliseFrequencyText(transmit, separator));
            ComboEncode->addItems(ToneList(english, separator));
        }

        // The tone is selected in the list when it is there, and set as edit text either way, so a
        // value missing from the list still shows. Clearing modified marks the text as stored
        // rather than typed.
        auto showTone = [&](QComboBox* box, ToneWord word) {
            const QString text = ToneTextFromWord(word, english, separator);
            const int index = box->findText(text);
            if (index >= 0) box->setCurrentIndex(index);
            box->setEditText(text);
            box->lineEdit()->setModified(false);
        };
        showTone(ComboDecode, record.decodeTone());
        // The transmit field is empty exactly when the transmit frequency was invalid above, so
        // this matches that branch.
        if (!TextTxFreq->text().isEmpty()) showTone(ComboEncode, record.encodeTone());

        ComboTxPower->setCurrentIndex(record.highPower() ? 1 : 0);
        ComboSpace->setCurrentIndex(record.wideSpacing() ? 1 : 0);
        CheckScanAdd->setChecked(record.scanAdd());
        ComboBusyLock->setCurrentIndex(record.busyLock());
        ComboScrambleType->setCurrentIndex(record.scrambleType());
        CheckScramble->setChecked(record.scramble());
        CheckCompand->setChecked(record.compand());
        // A radio without the special CDCSS code gets the normal code on every channel
        // shown here.
        if (!s.SpecialCodeAllowed) record.setSpecialCode(false);
    }
    // Refilled text counts as stored. Only the kept typing below is marked modified again.
    TextRxFreq->setModified(false);
    TextTxFreq->setModified(false);
    for (const Typing& kept : typing) {
        // Typing is dropped for a field that the refill left disabled, such as the encode box once
        // the transmit frequency has become invalid.
        if (!kept.field->isEnabled()) continue;
        kept.field->setText(kept.text);
        kept.field->setCursorPosition(kept.cursor);
        kept.field->setModified(true);
    }
    Refreshing = false;

    // Disabling a focused field moved the focus on; give it back when it can take it.
    if (focused && focused != focusWidget() && focused->isEnabled() && isActiveWindow())
        focused->setFocus(Qt::OtherFocusReason);
}

void FormChannelEdit::refreshIfOtherChannel() {
    if (state().SelectedChannel != shownChannel_) AnalyseOneChannel();
}

void FormChannelEdit::Timer1Timer() {
    GlobalState& s = state();
    // A stale flag forces a full refill of the same channel, which keeps the typing. Otherwise
    // only a change of the selected channel triggers a refill.
    if (s.ChannelEditStale) {
        AnalyseOneChannel();
        s.ChannelEditStale = false;
    } else {
        refreshIfOtherChannel();
    }
}

// ---- Commits ----------------------------------------------------------------------------

void FormChannelEdit::commitPending() {
    // Returns while filling, so the refill's own setText calls never reach the image.
    if (Refreshing) return;
    if (TextRxFreq->isModified()) commitReceive();
    if (TextTxFreq->isModified()) commitTransmit();
    // A disabled tone box is skipped, so leftover typing in it is not written.
    for (QComboBox* box : {ComboDecode, ComboEncode})
        if (box->isEnabled() && box->lineEdit()->isModified()) commitTone(box);
}

// Frequency commits write only what the user changed, to the channel on screen; after the
// commit the field shows the stored value again.
void FormChannelEdit::commitReceive() {
    // committing_ stops a second commit from starting while this one runs.
    if (Refreshing || committing_ || !TextRxFreq->isModified()) return;
    GlobalState& s = state();
    const ImageEditScope step = fieldStep(shownChannel_, "receive frequency", "接收频率");
    committing_ = true;
    // Modified is cleared before the write, so a focus-out that arrives meanwhile finds nothing to
    // commit.
    TextRxFreq->setModified(false);
    // shownChannel_ - 1 is the zero-based record index. The commit is also told whether the decode
    // box and the transmit field are empty on screen.
    CommitReceiveFrequency(s, shownChannel_ - 1, TextRxFreq->text(), NumberReading::Locale,
                           ComboDecode->currentText().isEmpty(), TextTxFreq->text().isEmpty());
    committing_ = false;
    AnalyseOneChannel();
    // The grid is marked stale only after the refill, so the grid reads the same stored values the
    // window now shows.
    s.ChannelGridStale = true;
}

void FormChannelEdit::commitTransmit() {
    if (Refreshing || committing_ || !TextTxFreq->isModified()) return;
    GlobalState& s = state();
    const ImageEditScope step = fieldStep(shownChannel_, "transmit frequency", "发射频率");
    committing_ = true;
    TextTxFreq->setModified(false);
    // The commit is told whether the encode box is empty on screen, in addition to the typed text.
    CommitTransmitFrequency(s, shownChannel_ - 1, TextTxFreq->text(), NumberReading::Locale,
                            ComboEncode->currentText().isEmpty());
    committing_ = false;
    AnalyseOneChannel();
    s.ChannelGridStale = true;
}

void FormChannelEdit::commitTone(QComboBox* box) {
    if (Refreshing || committing_ || !box->lineEdit()->isModified()) return;
    const GlobalState& s = state();
    const ToneEntry entry =
        ToneWordFromText(box->currentText(), NumberReading::Locale, s.DecimalSeparator);
    box->setEditText(entry.text);
    box->lineEdit()->setModified(false);
    writeToneWord(box, entry.word);
}

void FormChannelEdit::chooseTone(QComboBox* box, int index) {
    if (Refreshing) return;
    const std::optional<ToneWord> word =
        ToneWordFromListIndex(index, box->itemText(index), state().DecimalSeparator);
    if (!word) return;
    // The choice replaces any typing, so the box is no longer modified and a later focus-out
    // writes nothing.
    box->lineEdit()->setModified(false);
    writeToneWord(box, *word);
}

// Writes one field of the shown channel's record, unless the window is filling itself.
void FormChannelEdit::writeShown(const std::function<void(ChannelRecord&)>& write, bool refreshGrid,
                                 const char* english, const char* chinese) {
    if (Refreshing) return;
    // The scope lives until the write returns, which makes the write one undo step named after the
    // field.
    const ImageEditScope step = fieldStep(shownChannel_, english, chinese);
    ChannelRecord channel(state().RadioImage, shownChannel_ - 1);
    write(channel);
    if (refreshGrid) state().ChannelGridStale = true;
}

void FormChannelEdit::writeToneWord(QComboBox* box, ToneWord word) {
    GlobalState& s = state();
    // The step's name and the setter both follow the box, so each tone box has its own undo name.
    const ImageEditScope step = box == ComboDecode
                                    ? fieldStep(shownChannel_, "CTCSS/DCS decode", "解码")
                                    : fieldStep(shownChannel_, "CTCSS/DCS encode", "编码");
    ChannelRecord channel(s.RadioImage, shownChannel_ - 1);
    if (box == ComboDecode)
        channel.setDecodeTone(word);
    else
        channel.setEncodeTone(word);
    s.ChannelGridStale = true;
}

// Escape in a frequency or tone box: the box shows the stored value again, nothing is
// written.
void FormChannelEdit::discardTyping(QObject* box) {
    // box is one of the four filtered controls. Anything other than the two frequency fields is
    // taken to be a tone combo.
    QLineEdit* field = box == TextRxFreq   ? TextRxFreq
                       : box == TextTxFreq ? TextTxFreq
                                           : static_cast<QComboBox*>(box)->lineEdit();
    if (!field->isModified()) return;
    field->setModified(false);
    // Because modified is cleared first, AnalyseOneChannel does not keep this field's typing. The
    // stored value comes back while the other fields keep theirs.
    AnalyseOneChannel();
    // The cast succeeds only for the frequency fields, so only their text is selected here.
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
}

// ---- Events -------------------------------------------------------------------------------

bool FormChannelEdit::eventFilter(QObject* watched, QEvent* event) {
    // The frame's events only record the window state and are passed on unchanged.
    if (watched == frame_) {
        if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize)
            state().PageWindowState = channel_ui::windowStateCode(this);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F1 with no modifiers opens the editor's help from any filtered control.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            workbench().showHelpTopic(help_topic::kChannelEdit);
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            (watched == TextRxFreq || watched == TextTxFreq || watched == ComboDecode ||
             watched == ComboEncode)) {
            discardTyping(watched);
            return true;
        }
        if (watched == TextRxFreq || watched == TextTxFreq) {
            auto* field = static_cast<QLineEdit*>(watched);
            if (channel_ui::isEnterKey(key)) {
                // Enter commits at once and is consumed, because the frequency filter does not
                // handle Enter.
                field == TextRxFreq ? commitReceive() : commitTransmit();
                return true;
            }
            // True means the key was dropped or replaced; false lets the field type it.
            return channel_ui::filterFrequencyKey(field, key);
        }
        if (watched == ComboDecode || watched == ComboEncode) {
            auto* box = static_cast<QComboBox*>(watched);
            if (channel_ui::isEnterKey(key)) {
                // EnterPressed is set only while this commit runs.
                EnterPressed = true;
                commitTone(box);
                // Selecting all lets the next typing replace the committed value.
                box->lineEdit()->selectAll();
                EnterPressed = false;
                return true;
            }
            return channel_ui::filterToneKey(box->lineEdit(), key, ToneRules::Standard);
        }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == TextRxFreq)
            commitReceive();
        else if (watched == TextTxFreq)
            commitTransmit();
        else if (watched == ComboDecode || watched == ComboEncode)
            commitTone(static_cast<QComboBox*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void FormChannelEdit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The MDI frame exists only once the window has been added, so it is looked up on each show.
    followFrame();
}

// Inside the main window the editor lives in an MDI sub-window: its state is the page
// window state, and bringing it to the front shows the selected channel.
void FormChannelEdit::followFrame() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A frame is hooked only once; another show in the same frame does nothing.
    if (!frame || frame == frame_) return;
    frame_ = frame;
    frame_->installEventFilter(this);
    // Activating the sub-window shows the selected channel if it has changed.
    connect(frame, &QMdiSubWindow::aboutToActivate, this, &FormChannelEdit::refreshIfOtherChannel);
}

void FormChannelEdit::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation of the window itself also brings the shown channel in step with the selection.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshIfOtherChannel();
    // Without a frame, the window's own state is the page window state. With a frame, eventFilter
    // records the frame's state instead.
    if (event->type() == QEvent::WindowStateChange && !frame_)
        state().PageWindowState = channel_ui::windowStateCode(this);
}

void FormChannelEdit::closeEvent(QCloseEvent* event) {
    // Pending typing is committed first, because the destructor detaches the controls and nothing
    // would commit it later.
    commitPending();
    state().ChannelEditOpen = false;
    QWidget::closeEvent(event);
}
