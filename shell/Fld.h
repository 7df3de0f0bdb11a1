// Where the per-user data lives, decided once at start-up from UserData.ini, and the small
// shell services around it: opening a file or address with the desktop, showing a folder,
// the folder picker, special folders and the help pages.
#pragma once

#include <QString>

namespace Fld {

// Special folders, by the numbers the settings use.
constexpr int kAppDataFolder = 26;  // the per-user data folder
constexpr int kDocumentsFolder = 5;

// Reads the choice in UserData.ini (beside the program, else in the user's configuration
// folder), sets sApFld, sUsrFld and sWrkFld, and creates the data folder and its "Wrk" when
// missing. A relative folder is taken from UserData.ini's own folder. A missing or empty
// UserData.ini is written with the default choice where that can be done. The program folder
// gets its trailing "/". False, with the reason, when UserData.ini exists but cannot be read
// (it is then left as it is) or the data folder or its work folder cannot be created.
bool fdUsrFld(QString &programFolder, QString *failure = nullptr);

// Opens a page of the help site (".htm" is added to a name without ".").
void fdHelpLnk(const QString &page);

// open: the desktop opens the file or address; otherwise it shows the folder, when it exists.
// Programs, scripts, desktop entries and addresses other than file, http, https and mailto are
// refused with a message (platform/win/DesktopOpen.h): what the data names is opened, never run.
void fdOpenFl(const QString &path, bool open);

// The folder picker. folder: the start (used when it exists; else the special folder `root`)
// in, the chosen folder out, "" when cancelled. An empty title becomes "ﾌｫﾙﾀﾞの指定".
void fdFldDlg(QString &folder, QString &title, int root = 0);

// A special folder's path without a trailing "/"; the picker is offered when there is none.
QString fdSpFld(int folder);

// The help site's address, ending in "/": the setting "saHelpUrl" of the group "WebHelp" of
// User.xml, or the program's own default.
QString helpSite();

}  // namespace Fld
