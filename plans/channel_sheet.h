#pragma once
// The printable channel sheet: what a dealer hands over with a programmed radio. The texts
// of one A4 page (model and band, file name, date, the 16 channels with the grid's columns,
// the function setup and the two side keys) in the language asked for; the window part
// paints them on a printer or into a PDF.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/global_state.h"

struct ChannelSheet {
    QString title;                          // "KORVA-77 channel sheet"
    QList<QPair<QString, QString>> facts;   // model and band, file, date
    QStringList columns;                    // the grid's captions, "CH" first
    QList<QStringList> rows;                // 16 rows: channel number, then the grid's texts
                                            // ("" throughout for an empty channel)
    QString moreCaption;                    // caption of the editor-only settings column
    QStringList more;                       // per channel, the editor-only settings in words
    QString functionsTitle;
    QList<QPair<QString, QString>> functions;  // caption, value
    QString keysTitle;
    QList<QPair<QString, QString>> keys;       // "PF1", function
};

// The sheet of a state's image, in English or Chinese, dated when.
ChannelSheet channelSheet(const GlobalState& state, bool english, const QDateTime& when);
