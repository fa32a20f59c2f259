#pragma once
// The main window: menu bar, tool bar, the tree of pages in a panel on the left with its
// splitter, the pages as MDI child windows, and the status bar. Its construction runs the
// start-up sequence; it is the Workbench through which the pages reach each other.
#include <QHash>
#include <QIcon>
#include <QMainWindow>

#include "core/data_files.h"
#include "core/global_state.h"
#include "core/workbench.h"
#include "editing/document.h"
#include "editing/edit_history.h"

class FormChannelInformation;
class PageWindow;
class QFrame;
class RecentFilesMenu;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// Sizes of the tree panel, in twips (15 twips per pixel).
namespace tree_layout {
constexpr int kSplitterStart = 2500;
constexpr int kSplitterWidth = 50;
constexpr int kSplitterMinimum = 120;
constexpr int kPanelExtra = 100;       // panel width = splitter position + 100
constexpr int kSplitterShorter = 500;  // the splitter is 500 shorter than the panel
constexpr int kFrameTop = 10;
constexpr int kFrameNarrower = 100;
constexpr int kFrameShorter = 520;
constexpr int kTreeTop = 600;  // inside the frame, below the title label
constexpr int kTreeNarrower = 120;
constexpr int kTreeBottomMargin = 100;  // space left under the tree inside the frame
constexpr int kTwipsPerPixel = 15;
}  // namespace tree_layout

// Tree node keys (the first one is spelled as the radio's software always spelled it).
inline const char* const kTreeRootKey = "KORVA-77";
inline const char* const kTreeChannelKey = "TreeChannelInforamtion";
inline const char* const kTreeOptionKey = "TreeOption";
inline const char* const kTreeKeyKey = "TreeKey";

// Title bar and status texts of the main window for a state; a modified image puts an
// asterisk after the file name, an untitled copy of a backup " (backup)" before it.
QString mainWindowTitle(const GlobalState& state, bool modified = false, bool backupCopy = false);
QString bandPanelText(const GlobalState& state);
QString portPanelText(const GlobalState& state);

class MDIFormMain : public QMainWindow, public Workbench {
    Q_OBJECT
public:
    explicit MDIFormMain(QWidget* parent = nullptr);
    ~MDIFormMain() override;

    // Workbench
    void AnalyseModel() override;
    void AnalyseSoftwareData() override;
    void AnalyseChannelInformation() override;
    void AnalyseOption() override;
    void AnalyseKeySetting() override;
    void FreshData() override;
    void reopenChannelPage() override;
    bool addChildWindow(QWidget* window) override;
    void windowMenuAppend(int id, const QString& caption) override;
    void windowMenuCheck(int id) override;
    void windowMenuRemove(int id) override;
    void showHelpTopic(const QString& topic) override;
    void showStatus(const QString& text) override;
    // The note showStatus put into the status bar, while it is shown.
    QString statusNote() const;
    void imageEdited(const ImageEdit& edit) override;
    bool imageModified() const override;

    // Opens a data file named on the command line, without the cover question.
    void openStartFile(const QString& path);
    const EditHistory& editHistory() const { return document_.history(); }
    const Document& document() const { return document_; }

    // Opens a page (1000..1002): brings it to the front when it is open, otherwise shows it
    // in PageWindowState (a minimized state opens it normal).
    void openPage(int id);
    // Unloads the active child window until there is none.
    void closeAllChildren();
    // Puts a child window into the MDI area in a frame without shortcuts of its own.
    QMdiSubWindow* addFrame(QWidget* child);

    // The splitter position in twips.
    int splitterPosition() const { return splitterTwips_; }
    // Lays the tree panel out for a splitter position in twips.
    void layoutTreePanel(int splitterTwips);

    QMdiArea* mdiArea() const { return mdiArea_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void createToolBar();
    void createTreePanel();
    void createStatusBar();
    void runStartupSequence();
    void setLanguageTexts();
    void requestRelayout();

    QAction* addCommand(QMenu* menu, const char* name, void (MDIFormMain::*handler)());
    FormChannelInformation* channelPage() const;
    QList<int> selectedChannels() const;
    PageWindow* findPage(int id) const;
    QMdiSubWindow* frameOf(int id) const;
    QString activeHelpTopic() const;

    // Commands
    void MenuNew_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void MenuSaveAs_Click();
    void MenuExit_Click();
    void MenuModelInformation_Click();
    void MenuChannel_Click();
    void MenuOption_Click();
    void MenuKey_Click();
    void MenuRead_Click();
    void MenuWrite_Click();
    void MenuCom_Click();
    void MenuLanguage_Click();
    void MenuTree_Click();
    void MenuToolBar_Click();
    void MenuStatus_Click();
    void MenuCeng_Click();
    void MenuCloseAll_Click();
    void MenuAbout_Click();
    void MenuHelpContents_Click();
    void MenuCompareFile_Click();
    void MenuImportChannels_Click();
    void MenuExportChannels_Click();
    void MenuPrint_Click();
    void MenuExportPdf_Click();
    void MenuCopyChannels_Click();
    void MenuPasteChannels_Click();
    void MenuCompare_Click();
    void MenuFleet_Click();
    void ToolbarHelp_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Timer1_Timer();
    void transfer(bool read);

    // Undo, unsaved changes and recent files (mdi_form_main_editing.cpp).
    void createEditingCommands();
    void applyEditingTexts();
    void refreshEditState();
    void MenuUndo_Click();
    void MenuRedo_Click();
    void showDocument();
    void imageReplaced();
    void fileOpened(bool asCopy = false);
    void MenuOpenBackup_Click();
    bool readMayCover();
    void transferEnded(bool read, bool succeeded);
    void imageSaved();
    bool saveFile(bool askName);
    void openFile(const QString& path, CoverQuestion question);

    // Menus and their items
    QMenu* MenuFile;
    QMenu* MenuMachine;
    QMenu* MenuEdit;
    QMenu* MenuProgram;
    QMenu* MenuSetting;
    QMenu* MenuView;
    QMenu* MenuWindow;
    QMenu* MenuHelp;
    QAction* MenuNew;
    QAction* MenuOpen;
    QAction* MenuSave;
    QAction* MenuSaveAs;
    QAction* MenuExit;
    QAction* MenuModelInformation;
    QAction* MenuChannel;
    QAction* MenuOption;
    QAction* MenuKey;
    QAction* MenuRead;
    QAction* MenuWrite;
    QAction* MenuCom;
    QAction* MenuLanguage;
    QAction* MenuTree;
    QAction* MenuToolBar;
    QAction* MenuStatus;
    QAction* MenuCeng;
    QAction* MenuCloseAll;
    QAction* MenuAbout;
    QAction* MenuUndo = nullptr;
    QAction* MenuRedo = nullptr;
    RecentFilesMenu* MenuRecentFiles = nullptr;
    Document document_;
    QHash<int, QAction*> windowEntries_;  // page entries of the Window menu by identifier

    // Tool bar, its image list and its buttons by key
    QToolBar* Toolbar1;
    QHash<QString, QIcon> imlToolbarIcons;
    QHash<QString, QAction*> toolButtons_;

    // Tree panel
    QWidget* PictureTree;
    QWidget* PictureSeparator;
    QFrame* FrameTree;
    QLabel* Label1;
    QTreeWidget* TreeView1;
    QMdiArea* mdiArea_;

    // Status bar panels 1..4
    QLabel* panels_[4] = {};

    QTimer* Timer1;
    QString statusNote_;        // what a command did, shown in the first panel
    qint64 statusNoteUntil_ = 0;  // until this time (milliseconds since the epoch)
    int splitterTwips_ = tree_layout::kSplitterStart;
    bool splitterDragging_ = false;
    bool relayoutPending_ = false;
};
