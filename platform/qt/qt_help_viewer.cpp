/*
 * Turns help locations into qrc addresses. It registers each help file once as a resource bundle
 * under its own root, then checks that the topic exists there; showTopic passes the outcome to the
 * presenter.
 */
#include "platform/qt/qt_help_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace {

// Between the help file and the topic's path.
const QString kTopicSeparator = QStringLiteral("::/");

}  // namespace

QtHelpViewer::QtHelpViewer(Presenter presenter) : presenter_(std::move(presenter)) {}

QtHelpViewer::~QtHelpViewer() {
    // Each mapped bundle is released at the same root it was registered at.
    for (auto it = mapRoots_.cbegin(); it != mapRoots_.cend(); ++it)
        QResource::unregisterResource(it.key(), it.value());
}

HelpPage QtHelpViewer::resolve(const QString& location) {
    HelpPage page;
    const qsizetype split = location.lastIndexOf(kTopicSeparator);
    page.file = split < 0 ? location : location.left(split);
    // The topic keeps the separator's "/".
    page.topic = split < 0 ? QStringLiteral("/") : location.mid(split + kTopicSeparator.size() - 1);

    QString root = mapRoots_.value(page.file);
    if (root.isEmpty()) {
        const QString candidate = QStringLiteral("/korva-help/%1").arg(mapRoots_.size() + 1);
        // A file that fails here is not recorded, so a later call tries it again.
        if (!QFileInfo(page.file).isFile() || !QResource::registerResource(page.file, candidate)) {
            page.problem = HelpPage::Problem::NoHelpFile;
            return page;
        }
        root = candidate;
        mapRoots_.insert(page.file, root);
    }
    if (!QFile::exists(QLatin1Char(':') + root + page.topic)) {
        page.problem = HelpPage::Problem::NoSuchTopic;
        return page;
    }
    page.url = QUrl(QStringLiteral("qrc:") + root + page.topic);
    return page;
}

void QtHelpViewer::showTopic(const QString& location) {
    const HelpPage page = resolve(location);
    if (presenter_) presenter_(page);
}
