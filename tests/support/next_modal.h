#pragma once
// For window tests: acts on the next modal window (a question, a dialog opened with exec())
// as soon as it is shown, so a test can answer it without a person. It polls, so it also
// works when the window opens after a while: call it before the command that opens it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

inline void onNextModal(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(modal);
    });
    poll->start();
}
