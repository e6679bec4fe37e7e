#ifndef ZELTRIX_TESTS_COMMON_EXPECTED_LOGS_H
#define ZELTRIX_TESTS_COMMON_EXPECTED_LOGS_H

// The progress logs of a whole installation and a whole removal as the wizard writes them, for
// every test that reads a log back: std::string on Linux, std::wstring on Windows. No wx, so the
// programs that drive the finished wizard from outside take them too.

#include <string>

namespace expected_log {

constexpr char kFolderCreated[] = "Directory ZELTRIX-100 created \r\n";
constexpr char kFolderExists[] = "Directory ZELTRIX-100 already exists \r\n";
constexpr char kAppCopied[] = "File copied : ZELTRIX-100.exe (666560)\r\n";
constexpr char kDatabaseCopied[] = "File copied : sqlite.db (16384)\r\n";
constexpr char kDesktopLinkCreated[] = "Desktop shortcut created (0) !!\r\n";
constexpr char kStartMenuLinkCreated[] = "Startmenu shortcut created (0) !!\r\n";
constexpr char kInstallFinished[] = "\r\n Installation finished !\r\n";
constexpr char kFilesRemoved[] =
    "File ZELTRIX-100.exe removed \r\n"
    "File ZELTRIX-100.txt not existing \r\n"
    "File sqlite.db removed \r\n"
    "Directory ZELTRIX-100 removed \r\n";
constexpr char kRemovalCompleted[] = "\r\n Removal completed !\r\n";

// One of the lines above in the test's own string type; they are all ASCII.
template <class Text>
Text Line(const char* ascii) {
    return Text(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Both files and both links into a new folder.
template <class Text>
Text WholeInstallation() {
    return Line<Text>(kFolderCreated) + Line<Text>(kAppCopied) + Line<Text>(kDatabaseCopied) +
           Line<Text>(kDesktopLinkCreated) + Line<Text>(kStartMenuLinkCreated) +
           Line<Text>(kInstallFinished);
}

// The lines of the two links removed, at the paths the test put them.
template <class Text>
Text LinksRemoved(const Text& desktopLink, const Text& startMenuLink) {
    return Line<Text>("File ") + desktopLink + Line<Text>(" removed !\r\n") + Line<Text>("File ") +
           startMenuLink + Line<Text>(" removed !\r\n");
}

// Everything a whole installation made, removed again.
template <class Text>
Text WholeRemoval(const Text& desktopLink, const Text& startMenuLink) {
    return Line<Text>(kFilesRemoved) + LinksRemoved(desktopLink, startMenuLink) +
           Line<Text>(kRemovalCompleted);
}

}  // namespace expected_log

#endif  // ZELTRIX_TESTS_COMMON_EXPECTED_LOGS_H
