// The KORVA-77 programming application: the splash window, then the main window.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "core/global_state.h"
#include "editing/start_arguments.h"
#include "platform/platform.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/settings_store.h"
#include "shell/form_welcome.h"
#include "shell/help_window.h"
#include "shell/icons.h"
#include "shell/mdi_form_main.h"

namespace {

// SIGTERM (and Ctrl+C in a terminal) end the application quietly, as closing its window
// does: the handler only writes a byte that the event loop then reads.
int signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void quitOnTerminate(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        // exit, not quit: quit would close the main window, which asks about unsaved
        // changes.
        QApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    // The help and version texts need no display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
    if (asksForTextOnly(rawArguments)) {
        print(stdout, parseStartArguments(rawArguments).message);
        return 0;
    }

    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style, ...) out of the arguments by now.
    const StartArguments arguments = parseStartArguments(QApplication::arguments().mid(1));
    if (arguments.action == StartArguments::Action::Error) {
        print(stderr, arguments.message);
        return kUsageExitCode;
    }
    // No application display name: Qt would append it to every window title.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zorvek.korva77"));
    QApplication::setWindowIcon(icons::appIcon());
    quitOnTerminate(app);

    QtMessageBoxes messageBoxes;
    QtFileDialogs fileDialogs;
    QtSettingsStore settings;
    HelpWindowPresenter helpWindow;
    QtHelpViewer help([&helpWindow](const HelpPage& page) { helpWindow(page); });
    platform::setMessages(&messageBoxes);
    platform::setFileDialogs(&fileDialogs);
    platform::setSettings(&settings);
    platform::setHelp(&help);

    globalState().AppFolder = QCoreApplication::applicationDirPath();

    QPointer<MDIFormMain> mainWindow;
    auto* welcome = new FormWelcome;
    QObject::connect(welcome, &FormWelcome::loadMainWindow, [&mainWindow, &helpWindow,
                                                             &arguments] {
        mainWindow = new MDIFormMain;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow.setOwner(mainWindow);
        mainWindow->show();
        // A file named on the command line opens once the window is on screen.
        if (!arguments.file.isEmpty()) {
            const QString path = arguments.file;
            QTimer::singleShot(0, mainWindow, [&mainWindow, path] {
                if (mainWindow) mainWindow->openStartFile(path);
            });
        }
    });
    welcome->show();

    const int result = app.exec();
    delete mainWindow;
    platform::setHelp(nullptr);
    platform::setSettings(nullptr);
    platform::setFileDialogs(nullptr);
    platform::setMessages(nullptr);
    return result;
}
