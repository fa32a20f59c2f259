#pragma once
// The commands that move channel plans in and out of the program, as the main window's
// menu items run them: import and export of CSV files, copy and paste of channel rows on
// the clipboard, the printed channel sheet and its PDF.
#include <QList>
#include <QSize>
#include <QString>

#include "core/ui/menu_commands.h"

class QPainter;
class QPagedPaintDevice;
struct ChannelSheet;

namespace channel_plans {

// File > Import Channels...: a CSV file (the shipped presets folder the first time), its
// preview, and on the user's yes the planned channels written as one undoable change.
void importChannels();
// File > Export Channels...: every non-empty channel into a CSV file.
void exportChannels();
// The rows of Copy Channels and Paste Channels, shared by the Edit menu and the grid's
// context menu.
extern const MenuCommand kCopyChannelsCommand;
extern const MenuCommand kPasteChannelsCommand;

// Edit > Copy Channels: the channels (numbers 1..16) as CSV text on the clipboard.
void copyChannels(const QList<int>& channels);
// Edit > Paste Channels: CSV or tab-separated text with a header from the clipboard, placed
// from startChannel (1..16) on, after the same checks and preview as an import.
void pasteChannels(int startChannel);
// File > Print... and File > Export PDF...: the channel sheet on one A4 page.
void printSheet();
void exportPdf();

// Where the shipped channel plans lie: "presets" in the application folder.
QString presetsFolder();

// Sets the painter's coordinates to the printable area of the device's page (its margins
// taken off), one unit a device pixel; returns that area's size.
QSize fitPainterToPage(QPainter& painter, QPagedPaintDevice& device);
// Paints a sheet onto a page of the device the painter is open on.
void paintChannelSheet(QPainter& painter, const ChannelSheet& sheet);
// Writes the sheet of the current image as a PDF file; false (and the reason) on failure.
bool writeSheetPdf(const QString& path, QString* reason);

}  // namespace channel_plans
