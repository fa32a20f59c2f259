#pragma once
// The help viewer: a help file is a compiled Qt resource bundle (KORVA-77_e.chm,
// KORVA-77_c.chm) holding HTML pages under /HTML/. A location "<help file>::/HTML/<topic>"
// is opened by mapping the bundle into the resource tree; the page it leads to (or the
// reason there is none) goes to the presenter the application hands over, which shows it.
#include <QHash>
#include <QString>
#include <QUrl>
#include <functional>

#include "platform/help_viewer.h"

// Where a help location leads: the page's address, or why it has none.
struct HelpPage {
    enum class Problem {
        None,         // url is the page
        NoHelpFile,   // the help file is missing or is no help bundle
        NoSuchTopic,  // the help file has no page of that name
    };
    QUrl url;  // qrc: address of the page; empty when there is a problem
    Problem problem = Problem::None;
    QString file;   // the help file, as the location names it
    QString topic;  // the page inside it, from "/" on ("/HTML/chinfo.htm")

    bool found() const { return problem == Problem::None; }
};

class QtHelpViewer : public HelpViewer {
public:
    // Shows a page, or the problem in its place.
    using Presenter = std::function<void(const HelpPage&)>;

    explicit QtHelpViewer(Presenter presenter = {});
    ~QtHelpViewer() override;
    QtHelpViewer(const QtHelpViewer&) = delete;
    QtHelpViewer& operator=(const QtHelpViewer&) = delete;

    // Resolves the location and hands the outcome to the presenter.
    void showTopic(const QString& location) override;

    // Resolves "<help file>::/HTML/<topic>" into a page of the mapped bundle. The file
    // ends at the last "::/", so a folder whose name holds "::" is no obstacle.
    HelpPage resolve(const QString& location);

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
    QHash<QString, QString> mapRoots_;  // help file path -> resource root it is mapped at
    Presenter presenter_;
};
